/*
 * Clicks an on-screen button when one of a list of keys or pad buttons is pressed. Loading checks
 * each control path, Start parses them into `ids_` and notes what is already held, and Update
 * compares that state with the present one every frame. Start has to run before Update, since
 * `ids_`, `held_` and `startFrame_` come from it.
 */
#include "game/frontend/ButtonShortcut.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"

namespace game {

void ButtonShortcut::DeclareFields(engine::FieldBuilder<ButtonShortcut>& f) {
    f.Add("button", &ButtonShortcut::button)
        .Custom(
            "controls",
            [](ButtonShortcut& self, const engine::Json& json, engine::LoadContext& context,
               const std::string& path) {
                if (!json.is_array()) context.Fail(path, "expected a list of control paths");
                // Reading the field again replaces the list instead of adding to it.
                self.controls.clear();
                for (std::size_t i = 0; i < json.size(); ++i) {
                    const std::string at = path + "/" + std::to_string(i);
                    std::string error;
                    if (!json[i].is_string() ||
                        !engine::ControlPath::Parse(json[i].get<std::string>(), &error))
                        context.Fail(at, error.empty() ? "expected a control path" : error);
                    self.controls.push_back(json[i].get<std::string>());
                }
            },
            [](const ButtonShortcut& self) { return engine::Json(self.controls); });
}

void ButtonShortcut::Start() {
    ids_.clear();
    for (const std::string& control : controls) {
        if (const auto id = engine::ControlPath::Parse(control)) ids_.push_back(*id);
    }
    // Counting a key that is down now as held keeps the first Update from taking it for a new
    // press.
    held_ = AnyHeld();
    startFrame_ = GetWorld().GetTime().frameCount;
}

bool ButtonShortcut::AnyHeld() const {
    const auto& input = GetWorld().GetService<engine::InputSystem>();
    for (const engine::ControlId& id : ids_) {
        if (input.Read(id).x >= input.pressPoint) return true;
    }
    return false;
}

// Catches a press that began and ended between two updates, which AnyHeld cannot see.
bool ButtonShortcut::AnyWentDown() const {
    const auto& input = GetWorld().GetService<engine::InputSystem>();
    for (const engine::ControlId& id : ids_) {
        if (input.WentDown(id)) return true;
    }
    return false;
}

void ButtonShortcut::Update() {
    const bool pressed = AnyHeld();
    // A press clicks once; holding the key does not click again. A tap let go before this
    // frame's update still counts, except in the frame the shortcut started in: that press was
    // meant for the screen before.
    const bool tapped = GetWorld().GetTime().frameCount != startFrame_ && AnyWentDown();
    if (((pressed && !held_) || tapped) && button->TakesClicks()) button->Click();
    // Stored even when the button took no click, so a key held on a blocked button does not click
    // it later when it opens up.
    held_ = pressed;
}

}  // namespace game
