#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The references of one level row of the menu; MenuList fills them. Content type "MenuItemUI".
class MenuItemUI : public engine::BehaviourOf<MenuItemUI> {
public:
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiButton> button;
    engine::Ref<engine::UiImage> lockIcon;
    engine::Ref<engine::UiImage> checkIcon;
    // Optional: a second line saying whether the level is locked, open or won.
    engine::Ref<engine::UiText> status;

    static void DeclareFields(engine::FieldBuilder<MenuItemUI>& fields);
};

}  // namespace game
