/*
 * Turns clicks on a settings row into changed preferences and brings the sound, the touch layout
 * and the row's text in line with them. The table kPreferences ties each name to a Preferences
 * member and its bounds; loading, stepping and showing all look names up there. Step works on a
 * copy, hands it to engine::Settings, then applies and shows what the settings now hold. A new
 * preference needs a table entry and, if it takes effect elsewhere, its own apply step.
 */
#include "game/frontend/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UiText.h"
#include "game/frontend/ClickBinding.h"
#include "game/frontend/TouchLayout.h"

namespace game {
namespace {

using engine::Preferences;

// What each preference a row may name is: a number stepped within its bounds, or a switch.
struct PreferenceKind {
    const char* name;
    // Exactly one of number and flag is set in each entry; the code tests flag to tell a switch
    // from a stepped number.
    float Preferences::*number;
    bool Preferences::*flag;
    float low;
    float high;
    // Must not be 0 for a number, since Step divides by it; switches leave it at 0 because they
    // never reach that division.
    float step;
};

constexpr PreferenceKind kPreferences[] = {
    {"musicVolume", &Preferences::musicVolume, nullptr, 0.0f, 1.0f, 0.1f},
    {"effectsVolume", &Preferences::effectsVolume, nullptr, 0.0f, 1.0f, 0.1f},
    {"buttonScale", &Preferences::buttonScale, nullptr, 0.8f, 1.2f, 0.2f},
    {"reducedFlashing", nullptr, &Preferences::reducedFlashing, 0, 0, 0},
    {"leftHanded", nullptr, &Preferences::leftHanded, 0, 0, 0},
    {"floatingStick", nullptr, &Preferences::floatingStick, 0, 0, 0},
};

// Returns null for an unknown name, which callers must check. The pointer leads into the constant
// table, so it stays valid for the whole run.
const PreferenceKind* FindPreference(const std::string& name) {
    // std::find_if, not the ranges one, which the web build's library lacks.
    const auto found = std::find_if(std::begin(kPreferences), std::end(kPreferences),
                                    [&name](const PreferenceKind& k) { return name == k.name; });
    return found != std::end(kPreferences) ? &*found : nullptr;
}

}  // namespace

void ApplySoundPreferences(engine::World& world) {
    const Preferences& preferences = engine::Settings::Current().preferences;
    auto& audio = world.GetService<engine::Audio>();
    // Only a change is applied (and logged): a run at the defaults sounds as it always has.
    const auto apply = [&audio](engine::SoundCategory category, float gain) {
        if (audio.Gain(category) != gain) audio.SetGain(category, gain);
    };
    apply(engine::SoundCategory::Music, preferences.musicVolume);
    apply(engine::SoundCategory::Effects, preferences.effectsVolume);
}

void SettingChoice::DeclareFields(engine::FieldBuilder<SettingChoice>& f) {
    // A name the screen does not know is refused when the content loads (the checker too).
    f.Custom(
        "preference",
        [](SettingChoice& choice, const nlohmann::json& json, engine::LoadContext& context,
           const std::string& path) {
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string.
            if (!json.is_string() || FindPreference(json.get<std::string>()) == nullptr) {
                std::string known;
                // The message is built from the table, so it lists new preferences without a
                // change here.
                for (const PreferenceKind& kind : kPreferences)
                    known += std::string(known.empty() ? "" : ", ") + kind.name;
                context.Fail(path, "expected one of " + known);
            }
            choice.preference = json.get<std::string>();
        },
        [](const SettingChoice& choice) { return nlohmann::json(choice.preference); });
    f.Add("down", &SettingChoice::down)
        .Add("up", &SettingChoice::up)
        .Add("value", &SettingChoice::value)
        .Add("onText", &SettingChoice::onText)
        .Add("offText", &SettingChoice::offText);
}

// The handlers are bound on the first enabling only, since a second binding would make one click
// step twice. The text is rewritten at each enabling, as the preference may have changed while the
// row was hidden.
void SettingChoice::OnEnable() {
    if (binding_.First()) {
        BindClick(down.Get(), *this, [](SettingChoice& choice) { choice.Step(-1); });
        BindClick(up.Get(), *this, [](SettingChoice& choice) { choice.Step(1); });
    }
    Show();
}

void SettingChoice::Step(int direction) {
    const PreferenceKind* kind = FindPreference(preference);
    if (kind == nullptr) {
        std::cerr << "kelm: " << Owner().Name() << ": no preference \"" << preference << "\"\n";
        return;
    }
    // A copy, so the change reaches the settings in one go through ChangePreferences.
    Preferences changed = engine::Settings::Current().preferences;
    if (kind->flag != nullptr) {
        changed.*kind->flag = !(changed.*kind->flag);
    } else {
        // Counted in steps, so ten clicks up and ten down land where they started.
        const float steps =
            std::round((changed.*kind->number - kind->low) / kind->step) + static_cast<float>(direction);
        // A volume of 0.7 is step 7; one up gives 8 and so 0.8. From 1.0 one up would give 1.1,
        // which the clamp brings back to 1.0. For buttonScale the count starts at 0.8, so 1.0 is
        // step 1 and one up gives 1.2.
        changed.*kind->number = std::clamp(kind->low + steps * kind->step, kind->low, kind->high);
    }
    std::string error;
    // A failed store is reported but does not end the step: the calls below still run, so the
    // player hears and sees the change.
    if (!engine::Settings::ChangePreferences(changed, error)) {
        std::cerr << "kelm: the settings are not stored (" << error << "); they last until the game closes\n";
    }
    // Both apply calls run after any change, whichever preference it was, and must follow
    // ChangePreferences because the sound gains are read from the current settings.
    ApplySoundPreferences(GetWorld());
    TouchLayout::ApplyAll();
    Show();
}

void SettingChoice::Show() const {
    engine::UiText* text = value.Get();
    const PreferenceKind* kind = FindPreference(preference);
    if (text == nullptr || kind == nullptr) return;
    const Preferences& current = engine::Settings::Current().preferences;
    if (kind->flag != nullptr) {
        text->text = current.*kind->flag ? onText : offText;
    } else {
        // Rounded rather than cut off, so a float just under a whole percent does not show one too
        // low. A buttonScale of 1.2 reads 120%.
        text->text = std::to_string(static_cast<int>(std::lround(current.*kind->number * 100.0f))) + "%";
    }
}

void SettingsPanel::DeclareFields(engine::FieldBuilder<SettingsPanel>& f) {
    f.Add("closeButton", &SettingsPanel::closeButton);
}

void SettingsPanel::OnEnable() {
    // Enabled again at each opening, so the guard keeps the close handler from being added more
    // than once.
    if (!binding_.First()) return;
    BindClick(closeButton.Get(), *this, [](SettingsPanel& panel) { panel.Owner().SetActive(false); });
}

}  // namespace game
