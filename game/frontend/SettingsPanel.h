#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/frontend/ClickBinding.h"

namespace engine {
class UiButton;
class UiText;
class World;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// Gives the sound the player's music and effects volumes (engine::Settings' preferences).
// The game calls it at start and the settings screen after every change.
void ApplySoundPreferences(engine::World& world);

// One row of the settings screen: the preference it sets, shown in `value`, and its buttons.
// A volume or the buttons' size steps down and up with `down` and `up`; an on/off choice has
// `up` only, which switches it. Every change is stored and applied at once. Preferences:
// "musicVolume", "effectsVolume", "buttonScale" (steps), "reducedFlashing", "leftHanded",
// "floatingStick" (switches; shown as onText / offText). Content type "SettingChoice":
//   {"type": "SettingChoice", "preference": "musicVolume", "down": ".../Down", "up": ".../Up",
//    "value": ".../Value"}
class SettingChoice : public engine::BehaviourOf<SettingChoice> {
public:
    std::string preference;              // required
    engine::Ref<engine::UiButton> down;  // steps only
    engine::Ref<engine::UiButton> up;    // required
    engine::Ref<engine::UiText> value;   // required
    std::string onText = "ON";
    std::string offText = "OFF";

    // One step up (+1) or down (-1); a switch turns over either way.
    void Step(int direction);
    // Writes the current value into `value`.
    void Show() const;

    static void DeclareFields(engine::FieldBuilder<SettingChoice>& fields);

protected:
    void OnEnable() override;

private:
    BindOnce binding_;
};

// The settings screen's root (assets/templates/ui/settings.json): shown over the menu or the
// pause panel by a PanelSwitch, it hides itself when `closeButton` is clicked (also the
// screen's back button: Escape, the pad's east button). The screen under it stays as it was.
// Content type "SettingsPanel".
class SettingsPanel : public engine::BehaviourOf<SettingsPanel> {
public:
    engine::Ref<engine::UiButton> closeButton;  // required

    static void DeclareFields(engine::FieldBuilder<SettingsPanel>& fields);

protected:
    void OnEnable() override;

private:
    BindOnce binding_;
};

}  // namespace game
