#pragma once

#include <memory>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLooks.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

template <class T>
class FieldBuilder;

// A button: a press and a release over it click it, and a click runs the onClick actions.
// A button that is not interactable, or not active and enabled, takes no click (but still
// covers what lies under it). Its look: the target image (default: the image on its object)
// shows normalSprite or disabledSprite when they are set, otherwise a grey tint while not
// interactable; pressedTint darkens it while held.
class UiButton : public ComponentOf<UiButton>, public UiPointerTarget {
public:
    bool interactable = true;
    Ref<UiImage> targetImage;
    std::shared_ptr<const Sprite> normalSprite;
    std::shared_ptr<const Sprite> disabledSprite;
    // By default the looks' (UiLooks).
    Vec4 pressedTint = UiLooks::Current().pressedTint;
    Vec4 disabledTint = UiLooks::Current().disabledTint;

    UiEvent onClick;

    // Clicks the button as a tap would (tests, --input "click" events). Returns false, and
    // runs nothing, when it takes no click.
    bool Click();
    bool TakesClicks() const { return interactable && IsActiveAndEnabled(); }
    bool IsHeld() const { return !pointers_->empty(); }

    // The image the look applies to, and its colour factor for this frame.
    UiImage* Target() const;
    Vec4 Tint() const;
    // Puts normalSprite or disabledSprite on the target image; the layout calls it each frame.
    void ApplyLook();

    void OnPointerDown(int pointerId, Vec2 point) override;
    void OnPointerUp(int pointerId, Vec2 point, bool inside) override;

    static void DeclareFields(FieldBuilder<UiButton>& fields);

protected:
    void OnDisable() override { pointers_->clear(); }

private:
    // Pointers that went down on this button and are still down; a copy is held by none.
    InstanceOnly<std::set<int>> pointers_;
};

}  // namespace engine
