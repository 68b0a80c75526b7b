#pragma once

#include <memory>
#include <string>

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

// The loading screen: loads sceneName in the background with activation allowed and shows
// the progress on its bar; the engine switches as soon as the load is complete. Loading the
// battle ("Level" in the name) hides the banner and keeps a banner that finishes loading
// during the battle from showing; any other scene leaves the banner alone. Content type
// "Loading".
class Loading : public engine::BehaviourOf<Loading> {
public:
    engine::Ref<engine::UiImage> progressBar;  // required
    std::string sceneName;                     // in the "Loading" scene: "Level"
    float maxFill = 0.9f;                      // as FirstLoad's
    std::shared_ptr<engine::SceneLoad> asyncOperation;

    static void DeclareFields(engine::FieldBuilder<Loading>& fields);

protected:
    void Start() override;

private:
    engine::Sequence LoadNextScene(std::string name);
};

}  // namespace game
