/*
 * Null-tolerant helpers for the panels: an unset reference is skipped and a missing save reads as
 * 0 coins, so callers need no checks of their own.
 */
#include "game/frontend/PanelTexts.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/data/PlayerDatabase.h"

namespace game {

void WriteText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (engine::UiText* element = text.Get()) element->text = value;
}

std::string ShortNumber(float value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 stays "0.5", while 1234567
    // would read "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void ShowButton(const engine::Ref<engine::UiButton>& button, bool shown) {
    if (engine::UiButton* element = button.Get()) element->Owner().SetActive(shown);
}

int SavedCoins() {
    const PlayerDatabase* database = PlayerDatabase::instance();
    return database == nullptr ? 0 : database->playerData.coins;
}

}  // namespace game
