/*
 * Ties each UI component type to the name the component registry knows it by, with one Register
 * call per type.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"

namespace engine {

void RegisterUiComponents() {
    auto& registry = ComponentRegistry::Instance();
    // Each string is the type's name in the registry, separate from the C++ class name: renaming a
    // class leaves it alone, while changing the string changes the registered name.
    registry.Register<Canvas>("Canvas");
    registry.Register<UiRect>("UiRect");
    registry.Register<UiImage>("UiImage");
    registry.Register<UiText>("UiText");
    registry.Register<UiButton>("UiButton");
    registry.Register<UiList>("UiList");
    registry.Register<UiScrollView>("UiScrollView");
    registry.Register<UiNavigation>("UiNavigation");
    registry.Register<OnScreenStick>("OnScreenStick");
    registry.Register<OnScreenButton>("OnScreenButton");
}

}  // namespace engine
