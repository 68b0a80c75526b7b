/*
 * Instantiates the battle UI from its template and hands its hub to the battle controller, so the
 * controller's root must already be in the world when this runs.
 */
#include "game/frontend/BattleUiContent.h"

#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"
#include "game/frontend/UIControl.h"

namespace game {

engine::SceneObject& AddBattleUi(engine::World& world) {
    if (!world.Templates().Contains(kBattleUiTemplate)) {
        engine::ContentLoader(world).LoadTemplates(engine::AssetPath(kBattleUiFile));
    }
    engine::SceneObject& ui = world.Instantiate(world.Templates().Get(kBattleUiTemplate));
    auto* hub = ui.GetComponent<UIControl>();
    for (engine::SceneObject* root : world.Roots()) {
        // Looks only at components on the roots themselves; a template without a hub leaves the
        // controller's uiControl as it was.
        if (auto* control = root->GetComponent<GameControl>(); control != nullptr && hub != nullptr) {
            control->uiControl = engine::Ref<engine::Component>(hub);
        }
    }
    return ui;
}

}  // namespace game
