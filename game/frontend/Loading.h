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

// The loading screen: loads sceneName in the background and switches to it once the load is
// ready and the screen has been up for minShowSeconds, so that its tip can be read: never
// longer than the slower of the two. The bar shows the slower of the load and that hold, so
// it is full at the switch. Loading the battle ("Level" in the name) hides the banner and keeps
// a banner that finishes loading during the battle from showing; any other scene leaves the
// banner alone. Content type "Loading".
class Loading : public engine::BehaviourOf<Loading> {
public:
    engine::Ref<engine::UiImage> progressBar;  // required
    std::string sceneName;                     // in the "Loading" scene: "Level"
    float maxFill = 0.9f;                      // as FirstLoad's
    float minShowSeconds = 2.5f;               // game time from the screen's first frame; 0: no hold
    std::shared_ptr<engine::SceneLoad> asyncOperation;

    static void DeclareFields(engine::FieldBuilder<Loading>& fields);

protected:
    void Start() override;

private:
    engine::Sequence LoadNextScene(std::string name);
};

}  // namespace game
