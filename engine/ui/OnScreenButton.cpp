/*
 * Turns touches on a button into presses of an input control. The set of pointer ids is the whole
 * held state: the first id in sends 1, the last id out sends 0, and fingers in between send
 * nothing.
 */
#include "engine/ui/OnScreenButton.h"

#include <iostream>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void OnScreenButton::Drive(bool down) {
    const auto control = ControlPath::Parse(controlPath);
    if (!control) {
        std::cerr << "kelm: on-screen button " << Owner().Name() << ": unknown control \"" << controlPath
                  << "\"\n";
        return;
    }
    // A release needs no input system where none was ever made.
    InputSystem* input = down ? &GetWorld().GetService<InputSystem>() : GetWorld().FindService<InputSystem>();
    if (input != nullptr)
        input->SetControl(*control, Vec2(down ? 1.0f : 0.0f, 0.0f), InputDeviceState::kOnScreenSource);
}

void OnScreenButton::OnPointerDown(int pointerId, Vec2) {
    const bool was = IsHeld();
    pointers_.insert(pointerId);
    if (!was) Drive(true);
}

void OnScreenButton::OnPointerUp(int pointerId, Vec2, bool) {
    // With fingers 1 and 2 down, lifting 1 keeps the control held and lifting 2 releases it. An id
    // that is not in the set changes nothing, which covers a finger lifted after OnDisable.
    if (pointers_.erase(pointerId) != 0 && !IsHeld()) Drive(false);
}

void OnScreenButton::OnDisable() {
    if (IsHeld()) {
        pointers_.clear();
        Drive(false);
    }
}

void OnScreenButton::DeclareFields(FieldBuilder<OnScreenButton>& fields) {
    fields.Add("controlPath", &OnScreenButton::controlPath).Add("minSizeDp", &OnScreenButton::minSizeDp);
}

}  // namespace engine
