#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlPath.h"
#include "game/frontend/ListRows.h"

namespace engine {
class InputActionAsset;
class UiButton;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The references of one row of the controls panel. Content type "ControlsRowUI".
class ControlsRowUI : public engine::BehaviourOf<ControlsRowUI> {
public:
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiButton> key;  // the keyboard cell
    engine::Ref<engine::UiText> keyText;
    engine::Ref<engine::UiButton> pad;  // the pad cell
    engine::Ref<engine::UiText> padText;

    static void DeclareFields(engine::FieldBuilder<ControlsRowUI>& fields);
};

// The player's controls: a row per button action of the hero's map with its key and its pad
// button (PlayerBindings). A cell's click waits for the next key (or pad button) and binds it;
// Escape, a phone's back key or the pad's start cancels; a control another action holds is
// refused with a message, as is a bindings file that could not be read. `defaults` brings the
// asset's own controls back. While it waits, `waiting` (an overlay with its own UiNavigation and no
// button) holds the keys, so the press that binds never walks or closes the panel.
// Content type "ControlsPanel".
class ControlsPanel : public engine::BehaviourOf<ControlsPanel>, public RowFiller {
public:
    engine::TemplateRef rowTemplate;  // a row carrying a ControlsRowUI
    engine::Ref<engine::Transform> listRoot;
    engine::Ref<engine::UiText> message;
    engine::Ref<engine::Transform> waiting;
    engine::Ref<engine::UiText> waitingText;
    engine::Ref<engine::UiButton> defaults;

    std::string keyPrompt = "Press a key for {action}";
    std::string padPrompt = "Press a pad button for {action}";
    std::string cancelHint = "Escape cancels";
    std::string restoredText = "The default controls are back";
    std::string noneText = "NONE";
    // After the fault of a bindings file that could not be used.
    std::string fileFaultText = "the default controls apply";

    ControlsPanel();

    // Starts waiting for the row's key (Keyboard) or pad button (Gamepad).
    void Listen(std::size_t row, engine::InputDeviceKind device);
    bool Listening() const { return listening_.has_value(); }
    void RestoreDefaults();
    // What the row's cell shows ("SPACE", "A", "NONE").
    std::string CellText(std::size_t row, engine::InputDeviceKind device) const;

    // How a control reads on screen: "<Keyboard>/leftShift" as "LEFT SHIFT", the pad's face
    // buttons by their usual letters ("<Gamepad>/buttonSouth" as "A").
    static std::string DisplayName(const std::string& path);
    // "HitGround" as "Hit Ground".
    static std::string ActionTitle(const std::string& action);

    Plan PlannedRows() const override;

    static void DeclareFields(engine::FieldBuilder<ControlsPanel>& fields);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Wait {
        std::size_t row;
        engine::InputDeviceKind device;
        std::int64_t frame;  // the click's frame: its own Enter is no answer
    };
    void Bind(engine::ControlId control);
    void StopListening();
    void Refresh();
    void Say(const std::string& text);

    std::shared_ptr<const engine::InputActionAsset> asset_;  // the stored one: names, defaults
    std::vector<std::string> actions_;                       // its button actions, in order
    std::vector<ControlsRowUI*> rows_;
    std::optional<Wait> listening_;
};

}  // namespace game
