/*
 * Declares the references of one more-games row under the names its content uses; the row has no
 * behaviour itself.
 */
#include "game/frontend/GamesItemUI.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

void GamesItemUI::DeclareFields(engine::FieldBuilder<GamesItemUI>& f) {
    f.Add("icon", &GamesItemUI::icon).Add("title", &GamesItemUI::title).Add("button", &GamesItemUI::button);
}

}  // namespace game
