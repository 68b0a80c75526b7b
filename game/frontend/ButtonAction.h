#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/frontend/ClickBinding.h"

namespace engine {
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// What a button does, as content says, bound when the component is first enabled (a panel that
// opens with time stopped, as the pause panel does, runs no start); exactly one of:
//   operation  an operation that a behaviour of this component's own object declares, called on
//              each that does (the menu's and the shops' links, the shops' way to the menu and the
//              tutorial): a button whose screen has a rule of its own for it;
//   scene      a scene of the build, loaded at once (in a battle through its UI hub, which keeps a
//              name the build lacks from ending the battle);
//   link       an address, opened as the game opens its links.
// A button that only opens a scene or a link needs no code. Content type "ButtonAction":
//   {"type": "ButtonAction", "button": "Menu/Links/Post", "operation": "reTweet"}
class ButtonAction : public engine::BehaviourOf<ButtonAction> {
public:
    engine::Ref<engine::UiButton> button;  // required
    std::string operation;
    std::string scene;
    std::string link;

    // What a click does. An operation no behaviour of the object declares, or a scene the build
    // lacks, is said once on standard error and does nothing (the content checker refuses both).
    void Click();

    static void DeclareFields(engine::FieldBuilder<ButtonAction>& fields);

protected:
    void OnEnable() override;

private:
    BindOnce binding_;
    bool said_ = false;  // the fault of a click, once
};

}  // namespace game
