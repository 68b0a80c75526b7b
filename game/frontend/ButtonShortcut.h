#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/ControlPath.h"

namespace engine {
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// Keys and pad buttons that tap an on-screen button, so that a screen made for touch is played
// with a keyboard or a pad too: a press of any of `controls` ("<Keyboard>/b",
// "<Gamepad>/buttonEast") clicks `button` when it takes clicks. A path that names no control is
// a content error. A key already held when the shortcut starts (pressed on the screen before)
// clicks only once pressed again. Content type "ButtonShortcut".
class ButtonShortcut : public engine::BehaviourOf<ButtonShortcut> {
public:
    engine::Ref<engine::UiButton> button;  // required
    std::vector<std::string> controls;

    static void DeclareFields(engine::FieldBuilder<ButtonShortcut>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    bool AnyHeld() const;
    bool AnyWentDown() const;

    std::vector<engine::ControlId> ids_;  // the controls, parsed once
    bool held_ = false;
    std::int64_t startFrame_ = -1;
};

}  // namespace game
