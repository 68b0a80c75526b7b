#pragma once

#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

template <class T>
class FieldBuilder;

// An on-screen button that acts as a gamepad button (default "<Gamepad>/buttonSouth"): held
// while any finger that went down on it stays down, wherever the finger moves. It takes
// fingers over at least minSizeDp x minSizeDp (48 dp, the smallest comfortable touch target)
// around its centre, however small it is drawn. Its look is the image and text on its object.
// Uses engine/input: it feeds the InputSystem as the on-screen source.
class OnScreenButton : public ComponentOf<OnScreenButton>, public UiPointerTarget {
public:
    std::string controlPath = "<Gamepad>/buttonSouth";
    float minSizeDp = 48.0f;

    bool IsHeld() const { return !pointers_.empty(); }

    void OnPointerDown(int pointerId, Vec2 point) override;
    void OnPointerUp(int pointerId, Vec2 point, bool inside) override;
    UiBox HitArea(const UiBox& rect, float dpInUnits) const override {
        return rect.AtLeast(Vec2(minSizeDp * dpInUnits));
    }

    static void DeclareFields(FieldBuilder<OnScreenButton>& fields);

protected:
    void OnDisable() override;

private:
    void Drive(bool down);
    std::set<int> pointers_;
};

}  // namespace engine
