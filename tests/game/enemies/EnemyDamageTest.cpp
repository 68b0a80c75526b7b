/*
 * Hits enemies with trigger spheres or lightning and follows the result through health, health
 * bar, hurting, death, coins and kill count. Strike only places a weapon and the contact comes
 * with the next tick, so a tick has to run before the result is checked; Shocking takes effect
 * within the call. Animator states are read after one more Frame, when the reaction has reached
 * the animator.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/CavalryAI.h"
#include "game/enemies/EnemyHealthBar.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

using EnemyDamageTest = EnemyFixture;

// healthBar is the part that fills, while its parent is the whole bar and the object that is shown
// and hidden. The bar must therefore be nested under a parent in the template.
engine::SceneObject& Bar(const EnemyAI& enemy) {
    return enemy.healthBar->GetTransform().Parent()->Owner();
}

TEST_F(EnemyDamageTest, EachKindOfContactTakesItsHealthAndHurtsTheEnemyForAWhile) {
    struct Case {
        const char* tag;
        bool hammerSpinning;
        int lost;
    };
    const Case cases[] = {
        {"PlayerWeapon", false, 1},     // a melee swing
        {"PlayerWeapon", true, 2},      // the thrown hammer
        {"HitGroundWeapon", false, 2},  // the ground slam
        {"EnemyWeapon", false, 0},      // anything else: no health, but a flinch all the same
    };
    float x = -12.0f;  // each case on its own spot, clear of the last one's weapon
    for (const Case& c : cases) {
        player->hammerSpinning = c.hammerSpinning;
        EnemyAI& enemy = Spawn("Grunt", {x += 4.0f, 0.0f, 5.0f});
        // Set before the first Frame, because the fill is measured against the starting health:
        // from 3, the thrown hammer leaves 1/3.
        enemy.health = 3;
        enemy.nextAttackTime = 0.0f;
        Frame();
        Strike(enemy, c.tag);
        Frame();
        // Taken right after the tick that delivers the contact. A frame later it would be off by
        // 1/60 s, far more than the 1e-3 allowed below.
        const double hitAt = Now();
        EXPECT_EQ(enemy.health, 3 - c.lost) << c.tag;
        EXPECT_TRUE(enemy.hurting) << c.tag;
        EXPECT_FALSE(Agent(enemy).Enabled()) << c.tag;
        EXPECT_NEAR(enemy.nextAttackTime, hitAt + enemy.attackAfterHurt, 1e-3) << c.tag;
        EXPECT_TRUE(Bar(enemy).ActiveSelf()) << c.tag;
        EXPECT_FLOAT_EQ(enemy.healthBar->FillAmount(), (3.0f - static_cast<float>(c.lost)) / 3.0f) << c.tag;
        Frame();
        EXPECT_EQ(StateOf(enemy), "Damage") << c.tag;
        Step(enemy.hurtingTime);
        EXPECT_FALSE(enemy.hurting) << c.tag;
        EXPECT_FALSE(Bar(enemy).ActiveSelf()) << c.tag << ": the bar shows for half a second";
        world.Destroy(enemy.Owner());
        Frame();
    }
}

TEST_F(EnemyDamageTest, ASecondContactWithinHurtingTimeIsIgnoredEvenWhenItWouldKill) {
    GameControl& control = AddController();
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 5.0f});
    enemy.health = 3;
    Frame();
    Strike(enemy, "PlayerWeapon");
    Step(0.25);
    // The hammer takes 2 and the enemy has 2 left, so this blow would kill if it counted. The same
    // blow does kill once hurtingTime is over.
    player->hammerSpinning = true;
    Strike(enemy, "PlayerWeapon");
    Step(0.1);
    EXPECT_EQ(enemy.health, 2);
    EXPECT_FALSE(enemy.death);
    Step(enemy.hurtingTime);
    Strike(enemy, "PlayerWeapon");
    Frame();
    EXPECT_TRUE(enemy.death) << "once recovered, the thrown hammer kills";
    EXPECT_EQ(control.enemiesKilled, 1);
}

TEST_F(EnemyDamageTest, TheKillingBlowChoosesTheFallAndTheBodyGoesTwoSecondsLater) {
    GameControl& control = AddController();
    struct Case {
        const char* tag;  // nullptr: lightning
        float weaponDz;
        int health;
        const char* state;
    };
    // Each enemy starts with exactly the health its blow takes (1, 2 or 3), so every case is a
    // kill. Spawned at yaw 180 it faces -z, which puts a weapon at +0.3 behind its back.
    const Case cases[] = {
        {"PlayerWeapon", 0.3f, 1, "Death1"},    // struck from behind
        {"PlayerWeapon", 0.0f, 1, "Death"},     // level with it
        {"PlayerWeapon", -0.3f, 1, "Death"},    // from the front
        {"HitGroundWeapon", 0.3f, 2, "Death"},  // a slam fells it the same way from any side
        {nullptr, 0.0f, 3, "Shocking"},         // lightning takes 3
    };
    int killed = 0, paid = 0;
    float x = -12.0f;
    for (const Case& c : cases) {
        const std::string name = c.tag ? std::string(c.tag) + " " + std::to_string(c.weaponDz) : "lightning";
        EnemyAI& enemy = Spawn("Grunt", {x += 4.0f, 0.0f, 5.0f});
        enemy.health = c.health;
        Frame();
        if (c.tag != nullptr) {
            Strike(enemy, c.tag, c.weaponDz);
        } else {
            enemy.Shocking();
        }
        Frame();
        ++killed;
        // The controller and the hero carry over from case to case, so both totals keep running:
        // coins go 1, 2, 3, 5, 8.
        paid += c.health;
        ASSERT_TRUE(enemy.death) << name;
        // A contact kills during the Frame above, so Now() is the time of death; lightning killed
        // within the call, one step earlier.
        const double diedAt = Now() - (c.tag ? 0.0 : kStep);
        EXPECT_EQ(control.enemiesKilled, killed) << name;
        EXPECT_EQ(player->coins, paid) << name << ": its starting health in coins";
        EXPECT_FALSE(Agent(enemy).Enabled()) << name;
        EXPECT_FALSE(enemy.Owner().GetComponent<engine::CapsuleCollider>()->Enabled()) << name;
        Frame();
        EXPECT_EQ(StateOf(enemy), c.state) << name;
        engine::Ref<engine::SceneObject> body(enemy.Owner());
        // Stops one tick short of 2 s. After a contact one tick has passed since death and 118
        // follow; after lightning two have passed and 117 follow, 119 either way. The next two
        // ticks make 121, past the 120 that are 2 s.
        Step(2.0 - (Now() - diedAt) - kStep);
        EXPECT_TRUE(body) << name << ": lies for 2 s";
        Step(2.0 * kStep);
        EXPECT_FALSE(body) << name;
    }
}

TEST_F(EnemyDamageTest, ADeadEnemyIsReportedAndPaysOnceWhateverHitsItAfterwards) {
    GameControl& control = AddController();
    player->hammerSpinning = true;
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 5.0f});
    enemy.health = 2;
    Frame();
    Strike(enemy, "PlayerWeapon");
    Strike(enemy, "HitGroundWeapon", 0.2f);  // the same step
    Frame();
    enemy.Shocking();
    Strike(enemy, "PlayerWeapon", -0.2f);
    Step(0.5);
    EXPECT_EQ(control.enemiesKilled, 1);
    EXPECT_EQ(player->coins, 2);
    // The first blow took all 2; the slam, the bolt and the last swing must not pull it below 0.
    EXPECT_EQ(enemy.health, 0);
}

TEST_F(EnemyDamageTest, LightningThatLeavesHealthHurtsWithoutPuttingOffTheNextAttack) {
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 5.0f});
    enemy.health = 4;
    enemy.nextAttackTime = 7.0f;
    Frame();
    enemy.Shocking();
    EXPECT_EQ(enemy.health, 1);
    EXPECT_TRUE(enemy.hurting);
    // A contact would have moved this to the time of the hit plus attackAfterHurt.
    EXPECT_FLOAT_EQ(enemy.nextAttackTime, 7.0f);
    EXPECT_FLOAT_EQ(enemy.healthBar->FillAmount(), 0.25f);
    enemy.Shocking();
    EXPECT_EQ(enemy.health, 1) << "a second bolt while hurt does nothing";
    Frame();
    EXPECT_EQ(StateOf(enemy), "Damage");
}

TEST_F(EnemyDamageTest, TheRiderTakesHitsOnTheWolfAndAtDeathSwitchesOffWolfAndRiderOnly) {
    EnemyAI& enemy = Spawn("Cavalry", {0.0f, 0.0f, 5.0f});
    auto* cavalry = dynamic_cast<CavalryAI*>(&enemy);
    ASSERT_NE(cavalry, nullptr);
    ASSERT_TRUE(cavalry->wolfCollider && cavalry->orcCollider);
    enemy.health = 2;
    Frame();
    Strike(enemy, "PlayerWeapon", 0.0f, 0.4f);  // low: the wolf's box, below the rider's capsule
    Frame();
    EXPECT_EQ(enemy.health, 1);
    Step(enemy.hurtingTime);
    // The 0.3 m sphere spans 1.4 to 2.0 m here and 0.1 to 0.7 m in the low strike, so the two
    // share no height. The wait before it lets the second hit count.
    Strike(enemy, "PlayerWeapon", 0.0f, 1.7f);  // high: the rider
    Frame();
    ASSERT_TRUE(enemy.death);
    EXPECT_FALSE(cavalry->wolfCollider->Enabled());
    EXPECT_FALSE(cavalry->orcCollider->Enabled());
}

TEST_F(EnemyDamageTest, TheWeaponColliderIsOnOnlyForAnEventOfOne) {
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 5.0f});
    // The second 1 switches the collider on again, so that 0, like 2, is seen to turn it off and
    // not just to find it off.
    for (const auto& [show, on] :
         {std::pair{1, true}, std::pair{2, false}, std::pair{1, true}, std::pair{0, false}}) {
        enemy.CallOperation("ShowWeaponCollider", show);
        EXPECT_EQ(enemy.WeaponCollider->Enabled(), on) << show;
    }
}

TEST_F(EnemyDamageTest, TheBossSlamRaisesItsDustAndAsksForTheThudThroughTheSharedGate) {
    GameControl& control = AddController();
    EnemyAI& boss = Spawn("Boss", {0.0f, 0.0f, 20.0f});
    EnemyAI& grunt = Spawn("Grunt", {5.0f, 0.0f, 20.0f});
    Frame();
    // The grunt has to go first: without a slam effect it leaves the flag true, while the boss's
    // slam clears it. The other way round, the flag would already be false at the grunt's check.
    grunt.BodySlamp();
    EXPECT_TRUE(control.playCatchHammerSFX) << "no slam effect, no cue";
    boss.CallOperation("BodySlamp");
    EXPECT_TRUE(boss.bodySlamEffect->IsPlaying());
    EXPECT_FALSE(control.playCatchHammerSFX) << "the thud took the gate";
}

}  // namespace
}  // namespace game::test
