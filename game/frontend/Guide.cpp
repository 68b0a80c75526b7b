/*
 * Runs the tutorial as a small state machine. Update reads the name of the hero's animation state
 * and tests the deed that step_ asks for; when it is done, the step becomes Waiting and CallLater
 * reveals the next control half a second later. The delayed Show methods switch controls, glows
 * and hints and, except for ShowEnemies, set the step that Update tests next. The throw ends the
 * run: LoadScene saves the result and LoadFirstLevel leaves the scene.
 */
#include "game/frontend/Guide.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "game/data/PlayerDatabase.h"
#include "game/frontend/AdsRequests.h"
#include "game/frontend/GuideTarget.h"
#include "game/player/HeroReport.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// Shows or hides the object of a reference; a reference left out is nothing to show.
template <class T>
void SetShown(const engine::Ref<T>& reference, bool shown) {
    if (T* target = reference.Get()) target->Owner().SetActive(shown);
}

// Lights or puts out the "Glow" under a control: the one the step asks for glows.
void SetGlowing(const engine::Ref<engine::OnScreenButton>& control, bool glowing) {
    const engine::OnScreenButton* button = control.Get();
    if (button == nullptr) return;
    // The glow is optional: a control without a child of this name is left as it is.
    if (engine::Transform* glow = button->GetTransform().Find("Glow")) glow->Owner().SetActive(glowing);
}

}  // namespace

// player is not among these fields, because Start looks the hero up by tag.
void Guide::DeclareFields(engine::FieldBuilder<Guide>& f) {
    f.Add("stick", &Guide::stick)
        .Add("moveMark", &Guide::moveMark)
        .Add("markRadius", &Guide::markRadius)
        .Add("attackButton", &Guide::attackButton)
        .Add("target", &Guide::target)
        .Add("targetHits", &Guide::targetHits)
        .Add("hitGroundButton", &Guide::hitGroundButton)
        .Add("ThrowButton", &Guide::ThrowButton)
        .Add("slamState", &Guide::slamState)
        .Add("throwState", &Guide::throwState)
        .Add("enemies", &Guide::enemies)
        .Add("hintMove", &Guide::hintMove)
        .Add("hintAttack", &Guide::hintAttack)
        .Add("hintFirst", &Guide::hintFirst)
        .Add("hintSecond", &Guide::hintSecond)
        .Add("hintDone", &Guide::hintDone);
}

// Each name that this class hands to CallLater is registered here, so a renamed operation needs
// the same new string in both places.
void Guide::DeclareOperations(engine::OperationList::Builder<Guide>& ops) {
    ops.Add("ShowEnemies", &Guide::ShowEnemies)
        .Add("ShowMove", &Guide::ShowMove)
        .Add("ShowAttack", &Guide::ShowAttack)
        .Add("Show1stSkill", &Guide::Show1stSkill)
        .Add("ShowSecondSkill", &Guide::ShowSecondSkill)
        .Add("LoadFirstLevel", &Guide::LoadFirstLevel);
}

void Guide::Start() {
    // The training is a fight, and a banner stands over none (the shop's TUTORIAL button comes
    // here with one up).
    if (CrossScene* crossScene = CrossScene::Instance()) crossScene->canShowBanner = false;
    if (AdsRequests* ads = CurrentAds()) ads->HideBanner();
    // With no object tagged "Player" the controls of the first step still appear, but HeroAtMark
    // stays false and the tutorial does not leave Move.
    if (engine::SceneObject* hero = GetWorld().FindWithTag("Player"))
        player = engine::Ref<PlayerController>(hero->GetComponent<PlayerController>());
    CallLater("ShowEnemies", 0.5f);
    CallLater("ShowMove", 0.75f);
    AddHeroReportSection(GetWorld());
}

void Guide::Update() {
    // The previous name is kept before the new one is read, and in every step, Waiting included. A
    // slam already under way when the Slam step begins therefore has the same name in both strings
    // and does not count; the hero must start another.
    lastHeroState_ = heroState_;
    const PlayerController* hero = player.Get();
    const engine::Animator* animator = hero == nullptr ? nullptr : hero->animator.Get();
    heroState_ = animator == nullptr ? std::string() : std::string(animator->CurrentState().name);
    switch (step_) {
        case Step::Move:
            if (HeroAtMark()) {
                // Leaving Move before the delay keeps the next frames, with the hero still inside
                // the ring, from scheduling ShowAttack again. The other steps change step_ for the
                // same reason.
                step_ = Step::Waiting;
                SetShown(moveMark, false);
                CallLater("ShowAttack", 0.5f);
            }
            break;
        case Step::Attack:
            // The count is compared with its value at the offer: with 5 hits then and targetHits
            // at 3, the step ends at 8.
            if (const GuideTarget* dummy = target.Get();
                dummy != nullptr && dummy->hits - hitsBefore_ >= targetHits) {
                step_ = Step::Waiting;
                CallLater("Show1stSkill", 0.5f);
            }
            break;
        case Step::Slam:
            if (HeroEntered(slamState)) ShowSecondSkillAfter();
            break;
        case Step::Throw:
            if (HeroEntered(throwState)) LoadScene();
            break;
        case Step::Waiting:
        case Step::Done:
            break;
    }
}

bool Guide::HeroAtMark() const {
    const PlayerController* hero = player.Get();
    const engine::Transform* mark = moveMark.Get();
    if (hero == nullptr || mark == nullptr) return false;
    // Height is ignored, and squares are compared to avoid a root. With a radius of 1.3 the limit
    // is 1.69: an offset of 1.0 in x and 0.8 in z gives 1.64 and is inside, while 1.0 and 0.9 give
    // 1.81 and are not.
    const engine::Vec3 apart = hero->GetTransform().Position() - mark->Position();
    return apart.x * apart.x + apart.z * apart.z <= markRadius * markRadius;
}

bool Guide::HeroEntered(const std::string& state) const {
    // True only on the frame of the change: "Idle" then "HitGround" passes, "HitGround" twice does
    // not. An empty name is refused because heroState_ is also empty when there is no hero or
    // animator.
    return !state.empty() && heroState_ == state && lastHeroState_ != state;
}

void Guide::ShowEnemies() {
    for (const engine::Ref<engine::Transform>& enemy : enemies) SetShown(enemy, true);
}

void Guide::ShowMove() {
    SetShown(stick, true);
    SetShown(moveMark, true);
    SetShown(hintMove, true);
    // Until this runs step_ is Waiting, so a hero who already stands on the hidden ring does not
    // finish the step before the ring is shown.
    step_ = Step::Move;
}

void Guide::ShowAttack() {
    SetShown(hintMove, false);
    SetShown(attackButton, true);
    SetGlowing(attackButton, true);
    // Only the swings from now on count.
    if (const GuideTarget* dummy = target.Get()) hitsBefore_ = dummy->hits;
    SetShown(hintAttack, true);
    step_ = Step::Attack;
}

void Guide::Show1stSkill() {
    SetShown(hintAttack, false);
    SetGlowing(attackButton, false);
    SetShown(hitGroundButton, true);
    SetGlowing(hitGroundButton, true);
    SetShown(hintFirst, true);
    step_ = Step::Slam;
}

void Guide::ShowSecondSkillAfter() {
    step_ = Step::Waiting;
    CallLater("ShowSecondSkill", 0.5f);
}

void Guide::ShowSecondSkill() {
    SetShown(ThrowButton, true);
    SetGlowing(ThrowButton, true);
    SetShown(hintSecond, true);
    // The slam button goes only now, not when the slam starts, so it stays on screen through the
    // half-second wait.
    SetShown(hitGroundButton, false);
    SetShown(hintFirst, false);
    step_ = Step::Throw;
}

// Loads nothing itself: it records the finished tutorial, shows the closing hint and schedules the
// load. Done has no test in Update, so a second throw during the 2.5 s does not save or schedule
// again. A PlayerDatabase must exist by now, whereas a missing CrossScene is tolerated.
void Guide::LoadScene() {
    step_ = Step::Done;
    PlayerDatabase& database = *PlayerDatabase::instance();
    database.playerData.guided = true;
    database.Save();
    SetShown(hintSecond, false);
    SetGlowing(ThrowButton, false);
    SetShown(hintDone, true);
    CallLater("LoadFirstLevel", 2.5f);
}

void Guide::LoadFirstLevel() {
    // The level index counts from 0 and is set before the scene change. Without a CrossScene,
    // "Loading" is still loaded, with no level chosen here.
    if (CrossScene* crossScene = CrossScene::Instance()) crossScene->setLevelWillLoad(0);
    GetWorld().LoadNow("Loading");
}

}  // namespace game
