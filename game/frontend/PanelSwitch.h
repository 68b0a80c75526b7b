#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/frontend/ClickBinding.h"

namespace engine {
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// A button that turns one panel of a screen for another (the menu's more-games screen and its
// way back, the settings over the menu or the pause panel): a click shows `show` and hides
// `hide`. Bound when first enabled, so it works on a panel shown with time stopped. Content
// type "PanelSwitch".
class PanelSwitch : public engine::BehaviourOf<PanelSwitch> {
public:
    engine::Ref<engine::UiButton> button;  // required
    engine::Ref<engine::Transform> show;   // either may be left out
    engine::Ref<engine::Transform> hide;

    static void DeclareFields(engine::FieldBuilder<PanelSwitch>& fields);

protected:
    void OnEnable() override;

private:
    BindOnce binding_;
};

}  // namespace game
