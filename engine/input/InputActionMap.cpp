/*
 * Finds a map's actions by name and keeps their controls in step with the binding entries. An
 * action is told of a binding by its index in bindings_, so a change to an entry here is passed on
 * under that same index. bindings_ begins with the asset's entries, in the order of assetPaths_,
 * and override entries follow them; RestoreAssetBindings relies on that split to undo what
 * SetBindingPath and AddOverrideBinding did.
 */
#include "engine/input/InputActionMap.h"

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionError.h"

namespace engine {

InputAction* InputActionMap::FindAction(std::string_view name, bool throwIfNotFound) const {
    for (const auto& action : actions_) {
        if (action->Name() == name) return action.get();
    }
    if (throwIfNotFound) {
        std::string known;
        for (const auto& action : actions_) known += (known.empty() ? "" : ", ") + action->Name();
        throw InputActionError("no action \"" + std::string(name) + "\" in action map \"" + name_ +
                               "\" of \"" + asset_->Name() +
                               "\" (it has: " + (known.empty() ? "none" : known) + ")");
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : actions_) action->Enable();
}

void InputActionMap::Disable() {
    for (const auto& action : actions_) action->Disable();
}

bool InputActionMap::Enabled() const {
    for (const auto& action : actions_) {
        if (action->Enabled()) return true;
    }
    return false;
}

InputAction& InputActionMap::AddAction(std::string name, std::string id, InputActionType type,
                                       std::string expectedControlType) {
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id), type,
                                                     std::move(expectedControlType)));
    return *actions_.back();
}

void InputActionMap::SetBindingPath(std::size_t index, ControlId control) {
    InputBinding& binding = bindings_.at(index);
    binding.path = ControlPath::ToString(control);
    // The entry's text and the control its action reads are kept apart, so both change together.
    if (InputAction* action = FindAction(binding.action)) action->Rebind(static_cast<int>(index), control);
}

void InputActionMap::AddOverrideBinding(InputBinding binding, ControlId control) {
    bindings_.push_back(std::move(binding));
    if (InputAction* action = FindAction(bindings_.back().action)) {
        action->Rebind(static_cast<int>(bindings_.size() - 1), control);
    }
}

void InputActionMap::RestoreAssetBindings() {
    // Entries past assetPaths_ came from overrides. Taking them off the back leaves the other
    // indices valid: with 3 asset paths and 5 bindings, entries 4 and then 3 go.
    while (bindings_.size() > assetPaths_.size()) {
        if (InputAction* action = FindAction(bindings_.back().action)) {
            action->Unbind(static_cast<int>(bindings_.size() - 1));
        }
        bindings_.pop_back();
    }
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        // Composites and their parts are skipped, as overrides replace single-control entries.
        if (bindings_[i].path == assetPaths_[i] || bindings_[i].isComposite || bindings_[i].isPartOfComposite)
            continue;
        if (const auto control = ControlPath::Parse(assetPaths_[i])) SetBindingPath(i, *control);
    }
}

}  // namespace engine
