/*
 * Runs the tutorial as a chain of delayed calls and button presses. Start schedules the opening
 * steps and hooks both buttons; the first button leads to the second, and the second to the save
 * and the level load. Delayed steps are named by strings, so the names given to CallLater must
 * match those in DeclareOperations.
 */
#include "game/frontend/Guide.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "game/data/PlayerDatabase.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// Enemies and hints go through this overload, which skips an unset reference; the one for buttons
// needs its reference set.
void SetShown(const engine::Ref<engine::Transform>& object, bool shown) {
    if (engine::Transform* transform = object.Get()) transform->Owner().SetActive(shown);
}

void SetShown(const engine::Ref<engine::UiButton>& button, bool shown) {
    button->Owner().SetActive(shown);
}

}  // namespace

void Guide::DeclareFields(engine::FieldBuilder<Guide>& f) {
    f.Add("hitGroundButton", &Guide::hitGroundButton)
        .Add("ThrowButton", &Guide::ThrowButton)
        .Add("enemies", &Guide::enemies)
        .Add("hintFirst", &Guide::hintFirst)
        .Add("hintSecond", &Guide::hintSecond)
        .Add("hintDone", &Guide::hintDone);
}

void Guide::DeclareOperations(engine::OperationList::Builder<Guide>& ops) {
    ops.Add("ShowEnemies", &Guide::ShowEnemies)
        .Add("Show1stSkill", &Guide::Show1stSkill)
        .Add("ShowSecondSkill", &Guide::ShowSecondSkill)
        .Add("LoadFirstLevel", &Guide::LoadFirstLevel);
}

void Guide::Start() {
    // Both delays count from Start, so the button follows the enemies by 0.25 s.
    CallLater("ShowEnemies", 0.5f);
    CallLater("Show1stSkill", 0.75f);
    hitGroundButton->onClick.Add([this] { ShowSecondSkillAfter(); });
    ThrowButton->onClick.Add([this] { LoadScene(); });
}

void Guide::ShowEnemies() {
    for (const engine::Ref<engine::Transform>& enemy : enemies) SetShown(enemy, true);
}

void Guide::Show1stSkill() {
    SetShown(hitGroundButton, true);
    SetShown(hintFirst, true);
}

void Guide::ShowSecondSkillAfter() {
    CallLater("ShowSecondSkill", 0.5f);
}

void Guide::ShowSecondSkill() {
    SetShown(ThrowButton, true);
    SetShown(hintSecond, true);
    SetShown(hitGroundButton, false);
    SetShown(hintFirst, false);
}

void Guide::LoadScene() {
    PlayerDatabase& database = *PlayerDatabase::instance();
    database.playerData.guided = true;
    // Saved before the closing wait, so leaving the game during those 2.5 s does not bring the
    // tutorial back as undone.
    database.Save();
    SetShown(hintSecond, false);
    SetShown(hintDone, true);
    CallLater("LoadFirstLevel", 2.5f);
}

void Guide::LoadFirstLevel() {
    // Levels count from 0. The choice has to be stored before "Loading" is requested.
    if (CrossScene* crossScene = CrossScene::Instance()) crossScene->setLevelWillLoad(0);
    GetWorld().LoadNow("Loading");
}

}  // namespace game
