#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneLoad;
class UiImage;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The start-up loader of the first scene (and of the closing cut scene). At its start it opens
// the save again, chooses where the launch goes (ChooseLaunch, with the cross-scene state's
// catalogue) and loads that scene in the background with activation held, the bar showing the
// progress, until ActiveNextScene lets it switch in. The battle is entered directly, without
// the loading screen. Content type "FirstLoad".
class FirstLoad : public engine::BehaviourOf<FirstLoad> {
public:
    // The load progress at which the bar counts as full; the engine holds a prepared load at 0.9.
    float maxFill = 0.9f;
    // The bar: shown while the load runs, hidden once it is ready. Required.
    engine::Ref<engine::UiImage> progressBar;
    // The background load started at Start; nullptr before.
    std::shared_ptr<engine::SceneLoad> asyncOperation;

    // Lets the held scene switch in at the next frame boundary; the bar turns fully opaque.
    void ActiveNextScene();

    static void DeclareFields(engine::FieldBuilder<FirstLoad>& fields);

protected:
    void Start() override;

private:
    engine::Sequence LoadNextScene(std::string sceneName);
};

}  // namespace game
