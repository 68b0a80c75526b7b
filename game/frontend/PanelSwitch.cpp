/*
 * Swaps two panels on a click. The references are read at click time, and hiding comes last, so a
 * panel named in both ends up hidden.
 */
#include "game/frontend/PanelSwitch.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"

namespace game {

void PanelSwitch::DeclareFields(engine::FieldBuilder<PanelSwitch>& f) {
    f.Add("button", &PanelSwitch::button).Add("show", &PanelSwitch::show).Add("hide", &PanelSwitch::hide);
}

void PanelSwitch::Start() {
    button->onClick.Add([this] {
        if (engine::Transform* shown = show.Get()) shown->Owner().SetActive(true);
        if (engine::Transform* hidden = hide.Get()) hidden->Owner().SetActive(false);
    });
}

}  // namespace game
