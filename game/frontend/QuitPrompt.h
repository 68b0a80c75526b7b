#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class UiButton;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The "Leave the game?" prompt's way out: its operation "Leave" (a ButtonAction's) asks the app's
// loop to end after this frame, the normal way, report and all. Content type "QuitPrompt".
class QuitPrompt : public engine::BehaviourOf<QuitPrompt> {
public:
    void Leave();

    // A page cannot be quit: the web build has no way out to offer.
    static constexpr bool kCanQuit =
#ifdef __EMSCRIPTEN__
        false;
#else
        true;
#endif

    static void DeclareOperations(engine::OperationList::Builder<QuitPrompt>& ops);
};

// The menu's QUIT button, which the menu's back key clicks too: it opens the prompt, so the game
// never ends on one press. Where the game cannot quit (the web page) the button is hidden, and
// with it back on the menu does nothing. Content type "QuitButton".
class QuitButton : public engine::BehaviourOf<QuitButton> {
public:
    engine::Ref<engine::UiButton> button;  // required
    engine::Ref<engine::Transform> prompt;

    static void DeclareFields(engine::FieldBuilder<QuitButton>& fields);

protected:
    void Start() override;
};

}  // namespace game
