/*
 * Shows a battle's result by switching objects on and off. No separate result is stored: Shown
 * reads it back from the active states that Show and Hide leave.
 */
#include "game/frontend/OutcomeBanner.h"

#include <algorithm>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"

namespace game {

void OutcomeBanner::DeclareFields(engine::FieldBuilder<OutcomeBanner>& f) {
    f.Add("victory", &OutcomeBanner::victory)
        .Add("defeat", &OutcomeBanner::defeat)
        .Add("coins", &OutcomeBanner::coins);
}

void OutcomeBanner::Show(bool won, int battleCoins) {
    victory->Owner().SetActive(won);
    defeat->Owner().SetActive(!won);
    // A negative count is shown as "+0".
    if (engine::UiText* text = coins.Get()) text->text = "+" + std::to_string(std::max(battleCoins, 0));
    // Switched on last, once the heading and the coins are set.
    Owner().SetActive(true);
}

void OutcomeBanner::Hide() {
    Owner().SetActive(false);
}

OutcomeBanner::Outcome OutcomeBanner::Shown() const {
    // A hidden parent also gives None, whichever heading is on.
    if (!Owner().ActiveInHierarchy()) return Outcome::None;
    return victory->Owner().ActiveSelf() ? Outcome::Victory : Outcome::Defeat;
}

}  // namespace game
