#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The word that ends a battle: "VICTORY" or "DEFEAT" over the scene, with the coins the battle
// paid, from the moment the battle ends until the next panel opens. It takes no touch, so the
// scene and its controls behind it stay as they were. The looks are content: `victory` and
// `defeat` are the two headings (one shows at a time), `coins` the text of the coin count.
// Content type "OutcomeBanner"; the banner's own object starts hidden.
class OutcomeBanner : public engine::BehaviourOf<OutcomeBanner> {
public:
    enum class Outcome { None, Victory, Defeat };

    engine::Ref<engine::Transform> victory;  // required
    engine::Ref<engine::Transform> defeat;   // required
    engine::Ref<engine::UiText> coins;       // optional: the coins of the battle, as "+12"

    // Shows the banner for a battle won or lost with this many coins collected.
    void Show(bool won, int battleCoins);
    void Hide();
    // What the banner says now; None while it is hidden.
    Outcome Shown() const;

    static void DeclareFields(engine::FieldBuilder<OutcomeBanner>& fields);
};

}  // namespace game
