/*
 * Mirrors a saved charge count onto a button's number and opacity. Start remembers the image's own
 * colour, and Update works the tint out from it again each frame.
 */
#include "game/frontend/ChargeButton.h"

#include <algorithm>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/data/PlayerDatabase.h"

namespace game {

void ChargeButton::DeclareFields(engine::FieldBuilder<ChargeButton>& f) {
    f.Add("charge", &ChargeButton::charge)
        .Add("count", &ChargeButton::count)
        .Add("image", &ChargeButton::image)
        .Add("dimmedAlpha", &ChargeButton::dimmedAlpha);
}

void ChargeButton::Start() {
    if (const engine::UiImage* lit = image.Get()) litColour_ = lit->color;
}

void ChargeButton::Update() {
    const PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return;
    // Any name other than "thunder" counts as lightning.
    const int charges = charge == "thunder" ? database->playerData.thunder : database->playerData.lightning;
    if (engine::UiText* text = count.Get()) text->text = std::to_string(std::max(charges, 0));
    if (engine::UiImage* button = image.Get()) {
        // Restoring the full colour first keeps the dimming from compounding: alpha 1.0 stays at
        // 0.35, not 0.1225 on the second frame.
        button->color = litColour_;
        if (charges <= 0) button->color.a *= dimmedAlpha;
    }
}

}  // namespace game
