/*
 * Sets up the front end in one call: it registers the component types for battle, shop and
 * settings screens, adds the interface icons, installs the layout check and hands over to
 * RegisterFlowComponents for the menus and the scene flow.
 */
#include "game/frontend/FrontendComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frontend/ButtonAction.h"
#include "game/frontend/ButtonRow.h"
#include "game/frontend/FlowComponents.h"
#include "game/frontend/HUD.h"
#include "game/frontend/InterfaceIcons.h"
#include "game/frontend/OutcomeBanner.h"
#include "game/frontend/Revival.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/ShopItemUI.h"
#include "game/frontend/ShopUIList.h"
#include "game/frontend/SkillButton.h"
#include "game/frontend/TouchLayout.h"
#include "game/frontend/UIControl.h"
#include "game/frontend/UiLayoutCheck.h"

namespace game {

void RegisterFrontendComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<HUD>("HUD");
    registry.Register<SkillButton>("SkillButton");
    // Content picks a type by this text, as in {"type": "ButtonAction"}, so it has to match what
    // content files say, whatever the class is called.
    registry.Register<ButtonAction>("ButtonAction");
    registry.Register<ButtonRow>("ButtonRow");
    registry.Register<UIControl>("UIControl");
    registry.Register<OutcomeBanner>("OutcomeBanner");
    registry.Register<Revival>("Revival");
    registry.Register<ShopItemUI>("ShopItemUI");
    registry.Register<ShopUIList>("ShopUIList");
    registry.Register<SettingChoice>("SettingChoice");
    registry.Register<SettingsPanel>("SettingsPanel");
    registry.Register<TouchLayout>("TouchLayout");
    AddInterfaceIcons();
    InstallUiLayoutCheck();
    // A type that is registered there needs no line here.
    RegisterFlowComponents();
}

}  // namespace game
