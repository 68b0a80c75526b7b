/*
 * Enters the component types of the scene flow and the menus in the shared registry, each under a
 * text name, then adds the menu icons. RegisterFrontendComponents calls it as its last step, so a
 * caller of that function need not call this one as well.
 */
#include "game/frontend/FlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frontend/ControlsPanel.h"
#include "game/frontend/FirstLoad.h"
#include "game/frontend/GameList.h"
#include "game/frontend/GamesItemUI.h"
#include "game/frontend/Guide.h"
#include "game/frontend/GuideTarget.h"
#include "game/frontend/Loading.h"
#include "game/frontend/MenuIcons.h"
#include "game/frontend/MenuItemUI.h"
#include "game/frontend/MenuList.h"
#include "game/frontend/NextScene.h"
#include "game/frontend/PanelSwitch.h"
#include "game/frontend/PlayerCutScene.h"
#include "game/frontend/QuitPrompt.h"
#include "game/frontend/TitlePresentation.h"

namespace game {

void RegisterFlowComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // The text is the type name that content writes, so renaming a class leaves content working as
    // long as the text stays, while changing the text breaks content that uses it.
    registry.Register<FirstLoad>("FirstLoad");
    registry.Register<NextScene>("NextScene");
    registry.Register<Loading>("Loading");
    registry.Register<TitlePresentation>("TitlePresentation");
    registry.Register<MenuList>("MenuList");
    registry.Register<MenuItemUI>("MenuItemUI");
    registry.Register<PanelSwitch>("PanelSwitch");
    registry.Register<QuitPrompt>("QuitPrompt");
    registry.Register<QuitButton>("QuitButton");
    registry.Register<ControlsPanel>("ControlsPanel");
    registry.Register<ControlsRowUI>("ControlsRowUI");
    registry.Register<GameList>("GameList");
    registry.Register<GamesItemUI>("GamesItemUI");
    registry.Register<Guide>("Guide");
    registry.Register<GuideTarget>("GuideTarget");
    registry.Register<PlayerCutScene>("PlayerCutScene");
    AddMenuIcons();
}

}  // namespace game
