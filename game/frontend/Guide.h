#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class OnScreenButton;
class OnScreenStick;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class GuideTarget;
class PlayerController;

// The tutorial, one control at a time, each the battle's own on-screen control at its battle
// place, so that touch, keys and pads all work the hero and the step follows what the hero does:
// - 0.5 s: the enemies (the training dummy) come on; 0.75 s: the stick and the ring to run to;
// - the hero within markRadius of the ring: 0.5 s later the attack button and its hint;
// - targetHits swings of the held attack on the dummy once it is offered (GuideTarget's hits):
//   0.5 s later the first skill button, the ground slam;
// - the hero starts a slam: 0.5 s later the second skill button, the throw, in its place;
// - the hero starts a throw: the tutorial is marked done in the save at once and, 2.5 s
//   later, the first level is selected and "Loading" loaded.
// Without input it waits on the ring for ever. A deed counts only in its own step (a slam
// before the slam is offered does not skip the step). The controls, the ring and the enemies
// start hidden; the hints, optional, follow the steps. Content type "Guide".
class Guide : public engine::BehaviourOf<Guide> {
public:
    engine::Ref<PlayerController> player;              // the hero tagged "Player", found at start
    engine::Ref<engine::OnScreenStick> stick;          // required
    engine::Ref<engine::Transform> moveMark;           // required: the ring to run to
    float markRadius = 1.3f;                           // m, on the ground
    engine::Ref<engine::OnScreenButton> attackButton;  // required
    engine::Ref<GuideTarget> target;                   // required: what the combo must strike
    int targetHits = 3;
    engine::Ref<engine::OnScreenButton> hitGroundButton;  // required: the first skill button
    engine::Ref<engine::OnScreenButton> ThrowButton;      // required: the second skill button
    std::string slamState = "HitGround";                  // the hero's states that show the deeds
    std::string throwState = "Throw";
    std::vector<engine::Ref<engine::Transform>> enemies;
    engine::Ref<engine::Transform> hintMove;    // shown with the stick
    engine::Ref<engine::Transform> hintAttack;  // shown with the attack button
    engine::Ref<engine::Transform> hintFirst;   // shown with the first skill button
    engine::Ref<engine::Transform> hintSecond;  // shown with the second
    engine::Ref<engine::Transform> hintDone;    // shown once the tutorial is done

    void ShowEnemies();
    void ShowMove();
    void ShowAttack();
    void Show1stSkill();
    void ShowSecondSkillAfter();
    void ShowSecondSkill();
    void LoadScene();
    void LoadFirstLevel();

    static void DeclareFields(engine::FieldBuilder<Guide>& fields);
    static void DeclareOperations(engine::OperationList::Builder<Guide>& ops);

protected:
    void Start() override;
    void Update() override;

private:
    // What the hero must do next; Waiting between a deed and the next offer.
    enum class Step { Waiting, Move, Attack, Slam, Throw, Done };

    bool HeroAtMark() const;
    // The hero's state changed to `state` since the last frame.
    bool HeroEntered(const std::string& state) const;

    Step step_ = Step::Waiting;
    std::string heroState_;      // this frame's
    std::string lastHeroState_;  // the frame before's
    int hitsBefore_ = 0;         // the dummy's count when the attack was offered
};

}  // namespace game
