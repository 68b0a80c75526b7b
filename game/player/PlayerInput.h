#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputBindingOverrides.h"
#include "engine/input/InputCallbackContext.h"

namespace game {

// The hero's input map: the stored action asset "PlayerInput" parsed at construction, with
// typed access to its one map "PlayerAction" and its six actions. Owned by the hero.
class PlayerInput {
public:
    // One operation per action of the map, in slot order. Registered through SetCallbacks,
    // each receives all three phases (started, performed, canceled) of its action.
    class IPlayerActionActions {
    public:
        virtual ~IPlayerActionActions() = default;
        virtual void OnMove(const engine::InputCallbackContext& context) = 0;
        virtual void OnFire(const engine::InputCallbackContext& context) = 0;
        virtual void OnThrow(const engine::InputCallbackContext& context) = 0;
        virtual void OnHitGround(const engine::InputCallbackContext& context) = 0;
        virtual void OnLightningAirAttack(const engine::InputCallbackContext& context) = 0;
        virtual void OnLightningAttack(const engine::InputCallbackContext& context) = 0;
    };

    // A view of the map "PlayerAction"; holds nothing but the wrapper.
    struct PlayerActionActions {
        PlayerInput* m_Wrapper;

        engine::InputAction& Move() const { return *m_Wrapper->m_PlayerAction_Move; }
        engine::InputAction& Fire() const { return *m_Wrapper->m_PlayerAction_Fire; }
        engine::InputAction& Throw() const { return *m_Wrapper->m_PlayerAction_Throw; }
        engine::InputAction& HitGround() const { return *m_Wrapper->m_PlayerAction_HitGround; }
        engine::InputAction& LightningAirAttack() const {
            return *m_Wrapper->m_PlayerAction_LightningAirAttack;
        }
        engine::InputAction& LightningAttack() const { return *m_Wrapper->m_PlayerAction_LightningAttack; }
        engine::InputActionMap& Get() const { return *m_Wrapper->m_PlayerAction; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        operator engine::InputActionMap&() const {
            return Get();
        }  // NOLINT: the map, as the view stands for it
        // Replaces the registered callback object (nullptr: none) on all three phases of every action.
        void SetCallbacks(IPlayerActionActions* instance) const;
    };

    // Parses the stored asset and lays the player's bindings over it (PlayerBindings); fails with the input
    // system's lookup error if the map or an action is missing (it cannot be, with the stored text).
    PlayerInput();
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    engine::InputActionAsset& asset() const { return *asset_; }
    void Dispose() { asset_.reset(); }
    const std::optional<engine::InputBindingMask>& bindingMask() const { return asset_->BindingMask(); }
    void SetBindingMask(std::optional<engine::InputBindingMask> mask) {
        asset_->SetBindingMask(std::move(mask));
    }
    const std::optional<std::vector<engine::InputDeviceKind>>& devices() const { return asset_->Devices(); }
    void SetDevices(std::optional<std::vector<engine::InputDeviceKind>> devices) {
        asset_->SetDevices(std::move(devices));
    }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->ControlSchemes(); }
    bool Contains(const engine::InputAction& action) const { return asset_->Contains(action); }
    // The asset's actions, for enumeration.
    std::vector<engine::InputAction*> Actions() const { return asset_->Actions(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }

    PlayerActionActions PlayerAction() { return PlayerActionActions{this}; }

    // Lays the player's bindings over the asset of every PlayerInput alive (PlayerBindings, when
    // they change), so a hero plays with them at once. Main thread.
    static void LayBindingsOverAll(const engine::InputBindingOverrides& bindings);

private:
    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* m_PlayerAction = nullptr;
    IPlayerActionActions* m_PlayerActionActionsCallbackInterface = nullptr;
    engine::InputAction* m_PlayerAction_Move = nullptr;
    engine::InputAction* m_PlayerAction_Fire = nullptr;
    engine::InputAction* m_PlayerAction_Throw = nullptr;
    engine::InputAction* m_PlayerAction_HitGround = nullptr;
    engine::InputAction* m_PlayerAction_LightningAirAttack = nullptr;
    engine::InputAction* m_PlayerAction_LightningAttack = nullptr;
};

}  // namespace game
