/*
 * Connects the parsed input asset to callback objects and keeps a list of the live wrappers.
 * Construction parses the asset, looks up its actions, lays the player's bindings over it and then
 * joins the list; destruction leaves it. LayBindingsOverAll walks that list, so changed bindings
 * reach wrappers that already exist. SetCallbacks moves the action events from one callback object
 * to another.
 */
#include "game/player/PlayerInput.h"

#include <vector>

#include "game/player/PlayerBindings.h"
#include "game/player/PlayerInputAsset.h"

namespace game {
namespace {

// Holds plain pointers without owning them; the local static is built on first use, whatever the
// order of static initialisation.
std::vector<PlayerInput*>& Alive() {
    static std::vector<PlayerInput*> alive;
    return alive;
}

}  // namespace

PlayerInput::PlayerInput()
    : asset_(engine::InputActionAsset::FromJson(kPlayerInputAssetJson, "PlayerInput")) {
    m_PlayerAction = asset_->FindActionMap("PlayerAction", true);
    m_PlayerAction_Move = m_PlayerAction->FindAction("Move", true);
    m_PlayerAction_Fire = m_PlayerAction->FindAction("Fire", true);
    m_PlayerAction_Throw = m_PlayerAction->FindAction("Throw", true);
    m_PlayerAction_HitGround = m_PlayerAction->FindAction("HitGround", true);
    m_PlayerAction_LightningAirAttack = m_PlayerAction->FindAction("LightningAirAttack", true);
    m_PlayerAction_LightningAttack = m_PlayerAction->FindAction("LightningAttack", true);
    // The player's own controls; they were checked against this same asset when read.
    PlayerBindings::Current().ApplyTo(*asset_);
    // Comes last, so a constructor that throws during a lookup leaves no dangling entry: the
    // destructor would not run to erase it.
    Alive().push_back(this);
}

PlayerInput::~PlayerInput() {
    std::erase(Alive(), this);
}

void PlayerInput::LayBindingsOverAll(const engine::InputBindingOverrides& bindings) {
    for (PlayerInput* input : Alive()) {
        // After Dispose the wrapper stays listed with a null asset until it is destroyed.
        if (input->asset_) bindings.ApplyTo(*input->asset_);
    }
}

namespace {
using Callbacks = PlayerInput::IPlayerActionActions;
using Operation = void (Callbacks::*)(const engine::InputCallbackContext&);

template <class Apply>
void ForEachPhase(engine::InputAction& action, Apply apply) {
    apply(action.started);
    apply(action.performed);
    apply(action.canceled);
}
}  // namespace

void PlayerInput::PlayerActionActions::SetCallbacks(IPlayerActionActions* instance) const {
    // Removal and adding share this table, so both use the same pairs: 6 actions times 3 phases
    // makes 18 registrations.
    const std::pair<engine::InputAction*, Operation> slots[] = {
        {m_Wrapper->m_PlayerAction_Move, &Callbacks::OnMove},
        {m_Wrapper->m_PlayerAction_Fire, &Callbacks::OnFire},
        {m_Wrapper->m_PlayerAction_Throw, &Callbacks::OnThrow},
        {m_Wrapper->m_PlayerAction_HitGround, &Callbacks::OnHitGround},
        {m_Wrapper->m_PlayerAction_LightningAirAttack, &Callbacks::OnLightningAirAttack},
        {m_Wrapper->m_PlayerAction_LightningAttack, &Callbacks::OnLightningAttack},
    };
    // Removing first means that passing the same object again does not register it twice.
    if (Callbacks* previous = m_Wrapper->m_PlayerActionActionsCallbackInterface) {
        for (const auto& slot : slots) {
            ForEachPhase(*slot.first,
                         [&](engine::InputActionEvent& phase) { phase.Remove(*previous, slot.second); });
        }
    }
    // Not owned: the object must outlive its registration, as the next call dereferences it.
    m_Wrapper->m_PlayerActionActionsCallbackInterface = instance;
    if (instance != nullptr) {
        for (const auto& slot : slots) {
            ForEachPhase(*slot.first,
                         [&](engine::InputActionEvent& phase) { phase.Add(*instance, slot.second); });
        }
    }
}

}  // namespace game
