#include "game/content/LevelScene.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "game/battle/GameControl.h"
#include "game/content/BattleSounds.h"

namespace game {

void FinishLevelScene(engine::World&, const std::vector<engine::SceneObject*>& roots) {
    for (engine::SceneObject* root : roots) {
        if (GameControl* control = root->GetComponent<GameControl>()) {
            BattleSounds::Get().AssignTo(*control);
            return;
        }
    }
    throw std::runtime_error(std::string("scene \"") + kLevelScene + "\": no root object has a GameControl");
}

}  // namespace game
