#include "game/frontend/FrontendComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frontend/FlowComponents.h"
#include "game/frontend/HUD.h"
#include "game/frontend/InterfaceIcons.h"
#include "game/frontend/UIControl.h"

namespace game {

void RegisterFrontendComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<HUD>("HUD");
    registry.Register<UIControl>("UIControl");
    AddInterfaceIcons();
    RegisterFlowComponents();
}

}  // namespace game
