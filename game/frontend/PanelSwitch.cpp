/*
 * Binds a button's click to showing one panel and hiding another. OnEnable can run many times, so
 * binding_ guards the binding, and the panels are looked up at each click.
 */
#include "game/frontend/PanelSwitch.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void PanelSwitch::DeclareFields(engine::FieldBuilder<PanelSwitch>& f) {
    f.Add("button", &PanelSwitch::button).Add("show", &PanelSwitch::show).Add("hide", &PanelSwitch::hide);
}

void PanelSwitch::OnEnable() {
    // Without a button the test stops before First() is called.
    if (button.Get() == nullptr || !binding_.First()) return;
    BindClick(button.Get(), *this, [](PanelSwitch& panelSwitch) {
        if (engine::Transform* shown = panelSwitch.show.Get()) shown->Owner().SetActive(true);
        if (engine::Transform* hidden = panelSwitch.hide.Get()) hidden->Owner().SetActive(false);
    });
}

}  // namespace game
