/*
 * Tells the start-up loader to activate the scene it holds, once, when this behaviour starts.
 */
#include "game/frontend/NextScene.h"

#include "engine/core/Fields.h"
#include "game/frontend/FirstLoad.h"

namespace game {

void NextScene::DeclareFields(engine::FieldBuilder<NextScene>& f) {
    f.Add("loading", &NextScene::loading);
}

void NextScene::Start() {
    loading->ActiveNextScene();
}

}  // namespace game
