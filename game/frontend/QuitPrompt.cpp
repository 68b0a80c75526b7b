/*
 * Opens the prompt on a click and passes its "Leave" operation on to the event pump, with both
 * ends held back by the same kCanQuit.
 */
#include "game/frontend/QuitPrompt.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/ui/UiButton.h"

namespace game {

void QuitPrompt::DeclareOperations(engine::OperationList::Builder<QuitPrompt>& ops) {
    ops.Add("Leave", &QuitPrompt::Leave);
}

void QuitPrompt::Leave() {
    if (kCanQuit) GetWorld().GetService<engine::EventPump>().RequestQuit();
}

void QuitButton::DeclareFields(engine::FieldBuilder<QuitButton>& f) {
    f.Add("button", &QuitButton::button).Add("prompt", &QuitButton::prompt);
}

void QuitButton::Start() {
    // Returns before the click is bound, so where quitting is impossible no handler exists that
    // could open the prompt.
    if (!QuitPrompt::kCanQuit) {
        button->Owner().SetActive(false);
        return;
    }
    button->onClick.Add([this] {
        if (engine::Transform* shown = prompt.Get()) shown->Owner().SetActive(true);
    });
}

}  // namespace game
