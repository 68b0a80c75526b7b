#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionAsset;

// A named group of actions with their bindings, part of an asset.
class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id)
        : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset& Asset() const { return *asset_; }

    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    const std::vector<InputBinding>& Bindings() const { return bindings_; }

    // The action of that name, or nullptr; with throwIfNotFound an InputActionError instead.
    InputAction* FindAction(std::string_view name, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool Enabled() const;

    // For the asset's reader.
    InputAction& AddAction(std::string name, std::string id, InputActionType type,
                           std::string expectedControlType);
    void AddBinding(InputBinding binding) {
        assetPaths_.push_back(binding.path);
        bindings_.push_back(std::move(binding));
    }

    // ---- for the binding overrides (InputBindingOverrides), which lay the player's controls
    // over the asset's and can take them off again. The actions read a change from their next
    // evaluation on.
    // The entries the asset holds, and each one's path as the asset gave it.
    std::size_t AssetBindingCount() const { return assetPaths_.size(); }
    const std::string& AssetPath(std::size_t index) const { return assetPaths_.at(index); }
    // Points a single-control entry at another control.
    void SetBindingPath(std::size_t index, ControlId control);
    // A single-control entry the asset lacked, after the asset's.
    void AddOverrideBinding(InputBinding binding, ControlId control);
    // Back to the asset's entries and paths.
    void RestoreAssetBindings();

private:
    InputActionAsset* asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<std::string> assetPaths_;
};

}  // namespace engine
