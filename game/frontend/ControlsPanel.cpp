/*
 * Lets the player rebind the button actions, one row for each, with a key cell and a pad cell. A
 * cell's click calls Listen, which stores a wait; Update looks for a press in later frames and
 * passes it to Bind, which hands the changed overrides to PlayerBindings and shows the error if
 * they are refused. `rows_` and `actions_` share their index, so both must keep the same order and
 * length. StopListening is the common way out of a wait: it drops the wait, hides the overlay and
 * refreshes the cells.
 */
#include "game/frontend/ControlsPanel.h"

#include <cctype>
#include <map>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/player/PlayerBindings.h"
#include "game/player/PlayerInputAsset.h"

namespace game {
namespace {

using engine::ControlPath;
using engine::InputDeviceKind;

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a `with` that contains `what` is not
    // replaced again. `what` must not be empty: an empty string is found at every position and the
    // loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// The keys that end a wait without binding.
bool Cancels(engine::ControlId control) {
    const std::string path = ControlPath::ToString(control);
    return path == "<Keyboard>/escape" || path == "<Keyboard>/back" || path == "<Gamepad>/start";
}

}  // namespace

void ControlsRowUI::DeclareFields(engine::FieldBuilder<ControlsRowUI>& f) {
    f.Add("title", &ControlsRowUI::title)
        .Add("key", &ControlsRowUI::key)
        .Add("keyText", &ControlsRowUI::keyText)
        .Add("pad", &ControlsRowUI::pad)
        .Add("padText", &ControlsRowUI::padText);
}

ControlsPanel::ControlsPanel()
    : asset_(engine::InputActionAsset::FromJson(kPlayerInputAssetJson, "PlayerInput")) {
    // Actions of other types get no row. The names are gathered here, not in Start, so PlannedRows
    // can give the right count before Start has run.
    for (engine::InputAction* action : asset_->Actions()) {
        if (action->Type() == engine::InputActionType::Button) actions_.push_back(action->Name());
    }
}

void ControlsPanel::DeclareFields(engine::FieldBuilder<ControlsPanel>& f) {
    f.Add("rowTemplate", &ControlsPanel::rowTemplate)
        .Add("listRoot", &ControlsPanel::listRoot)
        .Add("message", &ControlsPanel::message)
        .Add("waiting", &ControlsPanel::waiting)
        .Add("waitingText", &ControlsPanel::waitingText)
        .Add("defaults", &ControlsPanel::defaults)
        .Add("keyPrompt", &ControlsPanel::keyPrompt)
        .Add("padPrompt", &ControlsPanel::padPrompt)
        .Add("cancelHint", &ControlsPanel::cancelHint)
        .Add("restoredText", &ControlsPanel::restoredText)
        .Add("noneText", &ControlsPanel::noneText)
        .Add("fileFaultText", &ControlsPanel::fileFaultText);
}

RowFiller::Plan ControlsPanel::PlannedRows() const {
    // Start builds its rows from the same root, template and count; a change to one belongs in
    // both.
    return {listRoot.Raw(), &rowTemplate, actions_.size()};
}

void ControlsPanel::Start() {
    rows_ = RebuildRows<ControlsRowUI>(GetWorld(), *listRoot, rowTemplate, actions_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ControlsRowUI& row = *rows_[i];
        // Named for its action, so that a script clicks "…/List/Fire/Key".
        row.Owner().SetName(actions_[i]);
        row.title->text = ActionTitle(actions_[i]);
        row.key->onClick.Add([this, i] { Listen(i, InputDeviceKind::Keyboard); });
        row.pad->onClick.Add([this, i] { Listen(i, InputDeviceKind::Gamepad); });
    }
    if (engine::UiButton* button = defaults.Get()) button->onClick.Add([this] { RestoreDefaults(); });
    Refresh();
}

void ControlsPanel::OnEnable() {
    // Drops a wait left over from the last time the panel was open. Until Start has filled
    // `rows_`, the refreshes here loop over nothing.
    StopListening();
    // The file by its name alone: the folder makes the line too long to read.
    const std::string& fault = PlayerBindings::FileError();
    const std::string file = PlayerBindings::File().string();
    // Without a fault this passes on the empty string, which clears an older message.
    Say(fault.empty()
            ? fault
            : Replaced(fault, file, PlayerBindings::File().filename().string()) + "; " + fileFaultText);
    Refresh();
}

void ControlsPanel::Listen(std::size_t row, InputDeviceKind device) {
    if (row >= actions_.size()) return;
    // A click on another cell during a wait replaces row, device and frame, so one wait runs at a
    // time.
    listening_ = Wait{row, device, GetWorld().GetTime().frameCount};
    if (engine::Transform* overlay = waiting.Get()) overlay->Owner().SetActive(true);
    const std::string& prompt = device == InputDeviceKind::Keyboard ? keyPrompt : padPrompt;
    if (engine::UiText* text = waitingText.Get()) {
        text->text = Replaced(prompt, "{action}", ActionTitle(actions_[row])) + "\n" + cancelHint;
    }
}

void ControlsPanel::Update() {
    // A wait begun in frame 120 takes its first answer in frame 121, so the press that clicked the
    // cell is not bound.
    if (!listening_ || GetWorld().GetTime().frameCount <= listening_->frame) return;
    const auto& input = GetWorld().GetService<engine::InputSystem>();
    // Both devices are read whichever one is asked for, so that the pad's start button can also
    // cancel a wait for a key.
    for (const InputDeviceKind device : {InputDeviceKind::Keyboard, InputDeviceKind::Gamepad}) {
        for (int i = 0; i < ControlPath::ControlCount(device); ++i) {
            const engine::ControlId control{device, i};
            if (ControlPath::Kind(control) != engine::ControlKind::Button || !input.WentDown(control))
                continue;
            // Tested before the device and before Bind, so the cancelling controls can never be
            // bound here.
            if (Cancels(control)) {
                StopListening();
                return;
            }
            // A pad press while a key is asked for (or the other way round) is not the answer.
            if (device == listening_->device) {
                Bind(control);
                return;
            }
        }
    }
}

// Needs a running wait, as the row comes from `listening_`. The change is made on a copy, so a
// refusal by Set leaves only that copy altered.
void ControlsPanel::Bind(engine::ControlId control) {
    const std::string& action = actions_[listening_->row];
    engine::InputBindingOverrides wanted = PlayerBindings::Current();
    wanted.paths[action][control.device] = ControlPath::ToString(control);
    // Pointing at the asset's own control again leaves no override behind.
    const engine::InputBindingOverrides none;
    // PathOf on an empty set of overrides gives the asset's own control for the action.
    if (none.PathOf(*asset_, action, control.device) == ControlPath::ToString(control)) {
        wanted.paths[action].erase(control.device);
        // The action's entry goes only when neither device has an override left; one for the other
        // device keeps it.
        if (wanted.paths[action].empty()) wanted.paths.erase(action);
    }
    std::string error;
    if (PlayerBindings::Set(std::move(wanted), error)) {
        Say("");
    } else {
        // Puts the control's display name where the error has its path: "<Keyboard>/leftShift"
        // becomes "LEFT SHIFT".
        Say(Replaced(error, ControlPath::ToString(control), DisplayName(ControlPath::ToString(control))));
    }
    StopListening();
}

void ControlsPanel::RestoreDefaults() {
    StopListening();
    std::string error;
    Say(PlayerBindings::Set({}, error) ? restoredText : error);
}

void ControlsPanel::StopListening() {
    listening_.reset();
    if (engine::Transform* overlay = waiting.Get()) overlay->Owner().SetActive(false);
    Refresh();
}

void ControlsPanel::Refresh() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->keyText->text = CellText(i, InputDeviceKind::Keyboard);
        rows_[i]->padText->text = CellText(i, InputDeviceKind::Gamepad);
    }
}

void ControlsPanel::Say(const std::string& text) {
    if (engine::UiText* line = message.Get()) line->text = text;
}

std::string ControlsPanel::CellText(std::size_t row, InputDeviceKind device) const {
    // A row out of range throws here, through at(), while Listen ignores it.
    const std::string path = PlayerBindings::Current().PathOf(*asset_, actions_.at(row), device);
    return path.empty() ? noneText : DisplayName(path);
}

std::string ControlsPanel::DisplayName(const std::string& path) {
    static const std::map<std::string, std::string, std::less<>> pad = {
        {"buttonSouth", "A"},   {"buttonEast", "B"},      {"buttonWest", "X"},      {"buttonNorth", "Y"},
        {"leftShoulder", "LB"}, {"rightShoulder", "RB"},  {"leftTrigger", "LT"},    {"rightTrigger", "RT"},
        {"select", "BACK"},     {"leftStickPress", "LS"}, {"rightStickPress", "RS"}};
    const std::size_t slash = path.find('/');
    // Only the first slash cuts, so "<Gamepad>/dpad/up" keeps "dpad/up" for the loop below. A path
    // without a slash is used whole.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (path.rfind("<Gamepad>/", 0) == 0) {
        // Pad controls that the table lacks fall through and are spelled out like keys.
        if (const auto found = pad.find(name); found != pad.end()) return found->second;
    }
    // "leftShift" as "LEFT SHIFT", "dpad/up" as "DPAD UP".
    std::string shown;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || (std::isupper(u) && !shown.empty())) shown += ' ';
        if (c != '/') shown += static_cast<char>(std::toupper(u));
    }
    return shown;
}

std::string ControlsPanel::ActionTitle(const std::string& action) {
    std::string title;
    for (const char c : action) {
        // Every capital but a leading one starts a new word, so an action called "UseUI" would
        // read "Use U I".
        if (std::isupper(static_cast<unsigned char>(c)) && !title.empty()) title += ' ';
        title += c;
    }
    return title;
}

}  // namespace game
