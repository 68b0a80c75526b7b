#include "game/frontend/PanelSwitch.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"

namespace game {

void PanelSwitch::DeclareFields(engine::FieldBuilder<PanelSwitch>& f) {
    f.Add("button", &PanelSwitch::button).Add("show", &PanelSwitch::show).Add("hide", &PanelSwitch::hide);
}

void PanelSwitch::OnEnable() {
    engine::UiButton* target = button.Get();
    if (*bound_ || target == nullptr) return;
    *bound_ = true;
    // The button may outlive this component: a click after it is gone does nothing.
    target->onClick.Add([self = engine::Ref<PanelSwitch>(this)] {
        PanelSwitch* panelSwitch = self.Get();
        if (panelSwitch == nullptr) return;
        if (engine::Transform* shown = panelSwitch->show.Get()) shown->Owner().SetActive(true);
        if (engine::Transform* hidden = panelSwitch->hide.Get()) hidden->Owner().SetActive(false);
    });
}

}  // namespace game
