#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/input/ControlPath.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiLooks.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

template <class T>
class FieldBuilder;
class UiDrawList;

// A virtual stick: its object's rectangle is the zone (the left-hand part of the screen). A
// floating one puts its centre where a finger goes down anywhere in the zone; a fixed one keeps
// it at restPosition and reads the finger from there at once. Dragging
// drives a gamepad stick control (default "<Gamepad>/leftStick") with up as +y. Deflection is
// the finger's distance from the centre over `radius`, at most 1; inside the dead zone (a
// fraction of the radius) it reads 0, and beyond it is rescaled to start from 0. Releasing
// returns it to rest. One finger drives it at a time. It draws a ring and a knob: at
// restPosition (fractions of the zone) while idle, under the finger while held.
// Uses engine/input: it feeds the InputSystem as the on-screen source.
class OnScreenStick : public ComponentOf<OnScreenStick>, public UiPointerTarget {
public:
    std::string controlPath = "<Gamepad>/leftStick";
    float radius = 110.0f;  // canvas units
    float deadZone = 0.1f;  // fraction of radius
    Vec2 restPosition{0.3f, 0.7f};
    bool floating = true;
    // By default the looks' (UiLooks); the ring's line and the knob's size are the looks' too.
    Vec4 ringColor = UiLooks::Current().stickRing;
    Vec4 knobColor = UiLooks::Current().stickKnob;
    Vec4 edgeColor = UiLooks::Current().stickEdge;  // a rim round the ring and the knob

    // The current deflection, length at most 1.
    Vec2 Value() const { return value_; }
    bool IsHeld() const { return pointer_ != kNoPointer; }
    // The deflection for a finger at point with the stick's centre at centre (canvas units).
    Vec2 DeflectionFor(Vec2 centre, Vec2 point) const;

    void AppendTo(UiDrawList& list, const UiBox& zoneOnScreen, float scale) const;

    void OnPointerDown(int pointerId, Vec2 point) override;
    void OnPointerDrag(int pointerId, Vec2 point) override;
    void OnPointerUp(int pointerId, Vec2 point, bool inside) override;

    static void DeclareFields(FieldBuilder<OnScreenStick>& fields);

protected:
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;
    void Drive(Vec2 value);
    void MoveKnob(Vec2 point);
    Vec2 RestCentre() const;  // canvas units

    int pointer_ = kNoPointer;
    Vec2 centre_{0.0f};  // canvas units
    Vec2 knob_{0.0f};
    Vec2 value_{0.0f};
};

}  // namespace engine
