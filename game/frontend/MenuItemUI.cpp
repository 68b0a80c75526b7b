/*
 * Ties a menu row's references to the field names content uses; the row has no logic of its own,
 * and MenuList::Populate sets its texts and state.
 */
#include "game/frontend/MenuItemUI.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

void MenuItemUI::DeclareFields(engine::FieldBuilder<MenuItemUI>& f) {
    f.Add("title", &MenuItemUI::title)
        .Add("button", &MenuItemUI::button)
        .Add("lockIcon", &MenuItemUI::lockIcon)
        .Add("checkIcon", &MenuItemUI::checkIcon)
        .Add("status", &MenuItemUI::status);
}

}  // namespace game
