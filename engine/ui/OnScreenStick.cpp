#include "engine/ui/OnScreenStick.h"

#include <iostream>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

const std::shared_ptr<const Sprite>& Ring() {
    // The ring fills the sprite, so its radius is 64 pixels.
    static const auto sprite =
        Sprite::Circle("StickRing", 128, Vec4(1.0f), 64.0f * UiLooks::Current().stickRingWidth);
    return sprite;
}
// The rim's width, a fraction of the stick's radius: the ring's edge sprite is the ring grown by
// it on both sides, so a white stick still shows on snow.
constexpr float kEdge = 0.05f;
const std::shared_ptr<const Sprite>& RingEdge() {
    // Drawn kEdge larger than the ring, so its line is the ring's and both rims, relative to that size.
    static const auto sprite =
        Sprite::Circle("StickRingEdge", 128, Vec4(1.0f),
                       64.0f * (UiLooks::Current().stickRingWidth + 2.0f * kEdge) / (1.0f + kEdge));
    return sprite;
}
const std::shared_ptr<const Sprite>& Knob() {
    static const auto sprite = Sprite::Circle("StickKnob", 96, Vec4(1.0f));
    return sprite;
}

}  // namespace

Vec2 OnScreenStick::DeflectionFor(Vec2 centre, Vec2 point) const {
    // The floor of 1 keeps a zero radius from dividing by zero.
    Vec2 offset = (point - centre) / std::max(radius, 1.0f);
    offset.y = -offset.y;  // the screen's y grows downwards, the stick's points up
    const float length = glm::length(offset);
    // The test for zero length matters when deadZone is negative, since the division below would
    // then be 0 / 0.
    if (length <= deadZone || length == 0.0f) return Vec2(0.0f);
    const float clamped = std::min(length, 1.0f);
    // With radius 110 and deadZone 0.1, a finger 66 units to the right has length 0.6 and gives
    // (0.6 - 0.1) / 0.9, about 0.56.
    return offset / length * ((clamped - deadZone) / (1.0f - deadZone));
}

void OnScreenStick::Drive(Vec2 value) {
    // Stored before the path is parsed, so Value() follows the finger even when the control is
    // unknown.
    value_ = value;
    const auto control = ControlPath::Parse(controlPath);
    if (!control) {
        std::cerr << "kelm: on-screen stick " << Owner().Name() << ": unknown control \"" << controlPath
                  << "\"\n";
        return;
    }
    // A return to rest needs no input system where none was ever made.
    InputSystem* input =
        value != Vec2(0.0f) ? &GetWorld().GetService<InputSystem>() : GetWorld().FindService<InputSystem>();
    if (input != nullptr) input->SetControl(*control, value, InputDeviceState::kOnScreenSource);
}

Vec2 OnScreenStick::RestCentre() const {
    const UiRect* rect = Owner().GetComponent<UiRect>();
    if (rect == nullptr) return Vec2(0.0f);
    const UiBox zone = rect->CanvasRect();
    return zone.min + restPosition * zone.size;
}

void OnScreenStick::MoveKnob(Vec2 point) {
    const Vec2 offset = point - centre_;
    const float length = glm::length(offset);
    knob_ = length > radius ? centre_ + offset / length * radius : point;
    Drive(DeflectionFor(centre_, point));
}

void OnScreenStick::OnPointerDown(int pointerId, Vec2 point) {
    if (IsHeld()) return;
    pointer_ = pointerId;
    centre_ = floating ? point : RestCentre();
    MoveKnob(point);
}

void OnScreenStick::OnPointerDrag(int pointerId, Vec2 point) {
    if (pointerId != pointer_) return;
    MoveKnob(point);
}

void OnScreenStick::OnPointerUp(int pointerId, Vec2, bool) {
    if (pointerId != pointer_) return;
    pointer_ = kNoPointer;
    Drive(Vec2(0.0f));
}

void OnScreenStick::OnDisable() {
    // A stick that goes away mid-drag must not leave the control held.
    if (IsHeld() || value_ != Vec2(0.0f)) {
        // Giving up the pointer makes later drags and the release of that finger fall through.
        pointer_ = kNoPointer;
        Drive(Vec2(0.0f));
    }
}

void OnScreenStick::AppendTo(UiDrawList& list, const UiBox& zone, float scale) const {
    const UiRect* rect = Owner().GetComponent<UiRect>();
    const Vec2 zoneUnits = rect != nullptr ? rect->CanvasRect().min : Vec2(0.0f);
    // centre_ and knob_ are canvas units; turn them into offsets within the zone.
    const Vec2 centre =
        IsHeld() ? zone.min + (centre_ - zoneUnits) * scale : zone.min + restPosition * zone.size;
    const Vec2 knob = IsHeld() ? zone.min + (knob_ - zoneUnits) * scale : centre;
    const UiBox full{{0.0f, 0.0f}, {1.0f, 1.0f}};
    const float ring = radius * scale;
    const float edge = ring * kEdge;
    const float knobRadius = radius * UiLooks::Current().stickKnobSize * scale;
    list.AddQuad(RingEdge(), {centre - Vec2(ring + edge), Vec2((ring + edge) * 2.0f)}, full, edgeColor);
    list.AddQuad(Knob(), {knob - Vec2(knobRadius + edge), Vec2((knobRadius + edge) * 2.0f)}, full, edgeColor);
    list.AddQuad(Ring(), {centre - Vec2(ring), Vec2(ring * 2.0f)}, full, ringColor);
    list.AddQuad(Knob(), {knob - Vec2(knobRadius), Vec2(knobRadius * 2.0f)}, full, knobColor);
}

void OnScreenStick::DeclareFields(FieldBuilder<OnScreenStick>& fields) {
    fields.Add("controlPath", &OnScreenStick::controlPath)
        .Add("radius", &OnScreenStick::radius)
        .Add("deadZone", &OnScreenStick::deadZone)
        .Add("restPosition", &OnScreenStick::restPosition)
        .Add("floating", &OnScreenStick::floating)
        .Add("ringColor", &OnScreenStick::ringColor)
        .Add("knobColor", &OnScreenStick::knobColor)
        .Add("edgeColor", &OnScreenStick::edgeColor);
}

}  // namespace engine
