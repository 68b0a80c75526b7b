/*
 * Tests the hero's controller in a small world built in code: attack timing, movement, hits,
 * death, revival and coins. Input is pressed through the input system and Tick carries it to the
 * controller, which answers through the animator, its own fields and the battle host;
 * RecordingHost keeps those host calls as text for comparison. Weapon contacts are real trigger
 * overlaps, so each needs a physics step. The member order matters, since input is fetched from
 * world and must be declared after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Assailant.h"
#include "game/player/BattleHost.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/RecordingHost.h"
#include "tests/game/support/TempSave.h"

namespace game {
namespace {

using testing::RecordingHost;

// An enemy whose weapon touches the hero.
class TestEnemy : public engine::BehaviourOf<TestEnemy>, public Assailant {
public:
    // Returned as it stands by IsDeadOrHurting, so a test can have a beaten enemy without playing
    // its defeat.
    bool down = false;
    bool IsDeadOrHurting() const override { return down; }
};

// A hero on a flat floor with a small controller: an idle state, a short untagged attack
// that any attempt may restart, a looping state tagged "Skill", one tagged "StandAttack", and
// the states of a hit, a death and a revival.
class PlayerControllerTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        engine::SceneObject& floor = world.CreateObject("Floor");
        // The box is 1 m high and centred at -0.5, which puts its top at height 0, where the hero
        // stands.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {200, 1, 200};

        // Cast and Swing loop and have no exit of their own, so the hero stays in them until a
        // test plays another state or a trigger fires. No transition leads to Knockdown_Back_Up,
        // so it can be reached only by playing it directly, as a revival must.
        const auto controllerJson = nlohmann::json::parse(R"({
            "parameters": [{"name": "Move", "type": "float"}, {"name": "Attack1", "type": "trigger"},
                           {"name": "Damage", "type": "trigger"}, {"name": "Death", "type": "trigger"}],
            "states": [{"name": "Idle", "loop": true},
                       {"name": "Attack1"},
                       {"name": "Cast", "tag": "Skill", "loop": true},
                       {"name": "Swing", "tag": "StandAttack", "loop": true},
                       {"name": "Hurt", "tag": "Damage"},
                       {"name": "Down", "tag": "Damage", "loop": true},
                       {"name": "Knockdown_Back_Up", "tag": "Damage"}],
            "transitions": [{"from": "*", "to": "Attack1", "conditions": [{"parameter": "Attack1"}], "canReenter": true},
                            {"from": "Attack1", "to": "Idle", "exitTime": 1.0},
                            {"from": "*", "to": "Hurt", "conditions": [{"parameter": "Damage"}]},
                            {"from": "*", "to": "Down", "conditions": [{"parameter": "Death"}]},
                            {"from": "Hurt", "to": "Idle", "exitTime": 1.0},
                            {"from": "Knockdown_Back_Up", "to": "Idle", "exitTime": 1.0}]})");
        auto definition = engine::AnimationController::FromJson(controllerJson, "hero-test.json");

        engine::World::BuildScope scope(world);
        engine::SceneObject& object = world.CreateObject("Hero");
        object.SetTag("Player");
        object.AddComponent<engine::CharacterMover>();
        animator = &object.AddComponent<engine::Animator>(definition);
        engine::SceneObject& slam = world.CreateObject("Slam", &object);
        slam.SetTag("HitGroundWeapon");
        auto& slamVolume = slam.AddComponent<engine::SphereCollider>();
        slamVolume.isTrigger = true;
        // Starts switched off, so a test that finds it on knows that the hero switched it on.
        slamVolume.SetEnabled(false);
        hero = &object.AddComponent<PlayerController>();
        hero->AttackTrigger = {"Attack1"};
        hero->hitGroundCollider = engine::Ref<engine::SphereCollider>(slamVolume);
        engine::SceneObject& flash = world.CreateObject("HitFx", &object);
        auto& flashEffect = flash.AddComponent<engine::ParticleSystem>();
        // Must not start by itself, or IsPlaying would report a flash without a hit.
        flashEffect.playOnAwake = false;
        hero->psHit = engine::Ref<engine::ParticleSystem>(flashEffect);
        host = &world.CreateObject("Battle").AddComponent<RecordingHost>();
    }

    // A weapon volume `range` metres in front of the hero, large enough to reach its capsule,
    // held by an enemy; the contact comes at the next physics step.
    engine::Collider& Weapon(const std::string& tag, float range, bool enemyDown = false) {
        engine::SceneObject& enemy = world.CreateObject("Enemy");
        // The range is the enemy's distance from the origin, where the hero stands in the contact
        // tests; the distance rules depend on it.
        enemy.GetTransform().SetPosition({0.0f, 0.0f, range});
        enemy.AddComponent<TestEnemy>().down = enemyDown;
        engine::SceneObject& weapon = world.CreateObject("Weapon", &enemy);
        weapon.SetTag(tag);
        auto& box = weapon.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // The box is centred on the enemy, so half its depth is range + 0.1 and it ends 0.1 m
        // beyond the hero's axis. At range 3 it runs from z = -0.1 to 6.1, and contact is certain
        // at whatever distance the enemy stands.
        box.size = {1.0f, 3.0f, 2.0f * range + 0.2f};
        return box;
    }
    // A weapon touches the hero: the contact as the physics step delivers it.
    void Hit(const std::string& tag, float range = 3.0f, bool enemyDown = false) {
        engine::Collider& weapon = Weapon(tag, range, enemyDown);
        Step(kStep);
        // The root is the enemy that holds the weapon, so both go together and cannot touch the
        // hero again in a later step.
        world.Destroy(weapon.Owner().Root());
    }

    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. 0.1 s becomes 6 frames even if the
        // division gives slightly less than 6.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    // The game times at which an attack attempt was made, over `seconds` of holding "Fire".
    std::vector<float> AttemptsWhileFiring(double seconds) {
        std::vector<float> attempts;
        float last = hero->nextFire;
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
            world.Tick(kStep);
            // An attempt is noticed by nextFire moving on, which also counts attempts that start
            // no new animation.
            if (hero->nextFire != last) attempts.push_back(static_cast<float>(world.GetTime().gameTime));
            last = hero->nextFire;
        }
        return attempts;
    }
    float Yaw() const { return hero->GetTransform().EulerAngles().y; }
    engine::Vec3 Position() const { return hero->GetTransform().Position(); }

    engine::World world;
    engine::InputSystem& input = world.GetService<engine::InputSystem>();
    engine::Animator* animator = nullptr;
    PlayerController* hero = nullptr;
    RecordingHost* host = nullptr;
};

TEST_F(PlayerControllerTest, HoldingFireAttemptsAnAttackOncePerFiringOffset) {
    Step(0.1);
    input.Press("<Keyboard>/enter");
    const auto attempts = AttemptsWhileFiring(1.0);
    // 0.25 s is 15 frames. Attempts fall in frames 1, 16, 31 and 46, or in 1, 17, 33 and 49 if
    // each comes a frame late; the fifth would be past frame 60 in both cases.
    ASSERT_EQ(attempts.size(), 4u) << "at once, then every 0.25 s or a frame later";
    EXPECT_NEAR(attempts[0], 0.1f + kStep, 1e-4f) << "the first attempt is in the first frame";
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts[i] - attempts[i - 1], hero->firingOffset - 1e-4f);
        // A frame can end just short of the offset, and the attempt then waits for the next one.
        EXPECT_LE(attempts[i] - attempts[i - 1], hero->firingOffset + kStep + 1e-4f);
    }
    input.Release("<Keyboard>/enter");
    EXPECT_TRUE(AttemptsWhileFiring(1.0).empty());
}

TEST_F(PlayerControllerTest, NoAttemptWhileASkillStatePlays) {
    Step(0.1);
    // Cast carries the Skill tag and loops, so it covers the whole time that fire is held.
    animator->Play("Cast");
    Step(0.1);
    input.Press("<Keyboard>/enter");
    EXPECT_TRUE(AttemptsWhileFiring(0.5).empty()) << "skipped without postponing";
    // A refused attempt must leave nextFire alone; if it moved on, the first frame back in Idle
    // could not attack.
    EXPECT_EQ(hero->nextFire, 0.0f);
    animator->Play("Idle");
    EXPECT_EQ(AttemptsWhileFiring(kStep).size(), 1u);
}

TEST_F(PlayerControllerTest, TheHeroStandsStillWhileFireIsHeldAndRunsAgainAfter) {
    Step(0.2);
    const engine::Vec3 start = Position();
    input.Press("<Keyboard>/enter");
    // Both keys are held together, so standing still shows that fire takes priority over movement.
    input.Press("<Keyboard>/d");
    Step(0.5);
    EXPECT_NEAR(glm::length(Position() - start), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f) << "no turning either";
    // The direction key is still down, so the hero has to run again without a new press.
    input.Release("<Keyboard>/enter");
    Step(0.5);
    EXPECT_GT(Position().x - start.x, 2.0f);
}

TEST_F(PlayerControllerTest, TheHeadingFollowsTheInputInWorldAxes) {
    struct Case {
        engine::Vec2 stick;
        float yaw;
    };
    for (const Case& c : {Case{{0, 1}, 0.0f}, Case{{1, 0}, 90.0f}, Case{{-1, 0}, 270.0f}}) {
        input.SetValue("<Gamepad>/leftStick", c.stick);
        // Long enough for the turn to finish, even the half turn from 90 to 270 degrees.
        Step(2.0);
        // The yaw can read just under 360 when 0 is meant; DeltaAngle treats the two as
        // neighbours.
        EXPECT_NEAR(engine::DeltaAngle(Yaw(), c.yaw), 0.0f, 0.5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(PlayerControllerTest, ASlightPushRunsAtFullSpeedAndOnlyTheFloatShowsIt) {
    Step(0.2);
    const float z = Position().z;
    input.SetValue("<Gamepad>/leftStick", {0.0f, 0.3f});
    Step(1.0);
    // Speed times one second; a push of 0.3 that scaled the speed would cover less than a third of
    // it.
    EXPECT_NEAR(Position().z - z, hero->playerSpeed * 1.0f, 0.2f);
    EXPECT_GT(animator->GetFloat("Move"), 0.0f);
    EXPECT_LT(animator->GetFloat("Move"), 0.5f);
}

TEST_F(PlayerControllerTest, AnimationEventsSwitchTheGroundVolumeOnlyOnOne) {
    engine::SphereCollider& slam = *hero->hitGroundCollider;
    struct Case {
        int show;
        bool enabled;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{1, true}, Case{0, false}}) {
        // Called by its name, the way an animation event does it. Any value tried here other than
        // 1, both 2 and 0, switches the volume off.
        EXPECT_TRUE(hero->CallOperation("ShowHitGroundCollider", c.show));
        EXPECT_EQ(slam.Enabled(), c.enabled) << c.show;
    }
}

TEST_F(PlayerControllerTest, EachTagHurtsInItsOwnWayAndCloseRangeSparesTheSwingingHero) {
    struct Case {
        const char* tag;
        float range;
        bool enemyDown;
        const char* state;  // the hero's state during the contact
        bool hurts;
        std::vector<std::string> calls;
    };
    // The limit for close range lies between 1.6 and 1.7 m. Under it a melee weapon does nothing
    // if its enemy is down or the hero is in Swing or Cast; beyond it the same contact hurts.
    // Missile and Arrow hurt at 1 m even during those states, and EnemyBody does not hurt at all.
    const Case cases[] = {
        {"EnemyWeapon", 3.0f, false, "Idle", true, {"weaponHit 0.150000"}},
        {"EnemyWeapon", 1.6f, true, "Idle", false, {}},
        {"EnemyWeapon", 1.7f, true, "Idle", true, {"weaponHit 0.150000"}},
        {"EnemyWeapon", 1.6f, false, "Swing", false, {}},
        {"EnemyWeapon", 1.6f, false, "Cast", false, {}},
        {"EnemyWeapon", 1.7f, false, "Swing", true, {"weaponHit 0.150000"}},
        {"EnemyWeapon", 1.6f, false, "Idle", true, {"weaponHit 0.150000"}},
        {"Missile", 1.0f, false, "Swing", true, {}},
        {"Arrow", 1.0f, false, "Cast", true, {"arrowHit 0.200000"}},
        {"EnemyBody", 1.0f, false, "Idle", false, {}},
    };
    Step(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.tag << " at " << c.range << " m, enemy down " << c.enemyDown << ", " << c.state);
        // The cases share one hero, so the health, the recovery flag and the call list are reset
        // before each of them.
        hero->health = 3;
        hero->hurting = false;
        host->calls.clear();
        animator->Play(c.state);
        // The animator has to be in the case's state before the contact, as the rule for close
        // range looks at it.
        Step(kStep);
        Hit(c.tag, c.range, c.enemyDown);
        EXPECT_EQ(hero->health, c.hurts ? 2 : 3);
        EXPECT_EQ(hero->hurting, c.hurts);
        EXPECT_EQ(host->calls, c.calls);
        EXPECT_EQ(hero->psHit->IsPlaying(), c.hurts && std::string(c.tag) == "EnemyWeapon")
            << "the flash is the weapon's";
        // A flash still running from this case would be taken for one in the next.
        hero->psHit->Stop(true);
    }
}

TEST_F(PlayerControllerTest, TheThirdHitKillsTheHeroAndLosesTheBattleOnce) {
    Step(0.1);
    Hit("Missile");
    // The contact and the animator may come in either order within a frame, so the trigger is
    // either still waiting or already used.
    EXPECT_TRUE(animator->IsTriggerSet("Damage") || animator->CurrentState().IsTag("Damage"));
    for (int i = 0; i < 2; ++i) {
        // Waits out the recovery, as an earlier hit would be ignored. With the first hit this
        // makes three, and health goes from 3 to 0.
        Step(hero->hurtingTime + 0.05);
        Hit("Missile");
    }
    EXPECT_TRUE(hero->dead);
    EXPECT_FALSE(hero->hurting);
    // Death has to cancel the pending end of the recovery, so that the call does not arrive for a
    // dead hero.
    EXPECT_FALSE(hero->IsCallPending("CanHurtAgain"));
    EXPECT_EQ(host->lives, 0);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "lost"), 1);
    Step(0.5);
    EXPECT_EQ(animator->CurrentState().name, "Down");
    // A different weapon after death: neither the health nor the number of lost battles may
    // change.
    Hit("Arrow");
    EXPECT_EQ(hero->health, 0) << "a dead hero takes no more hits";
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "lost"), 1);
}

TEST_F(PlayerControllerTest, AContactWhileRecoveringChangesNothing) {
    Step(0.1);
    Hit("EnemyWeapon");
    hero->psHit->Stop(true);
    host->calls.clear();
    // The second contact comes about 0.2 s before the recovery ends.
    Step(hero->hurtingTime - 0.2f);
    Hit("EnemyWeapon");
    EXPECT_EQ(hero->health, 2) << "the second contact within hurtingTime is ignored";
    EXPECT_TRUE(host->calls.empty());
    EXPECT_FALSE(hero->psHit->IsPlaying());
    // Together with the frame of the second contact this passes the end of the first recovery. It
    // would fall short if the ignored contact had restarted the time.
    Step(0.2);
    EXPECT_FALSE(hero->hurting) << "the recovery ends hurtingTime after the hit";
    Hit("EnemyWeapon");
    EXPECT_EQ(hero->health, 1);
}

TEST_F(PlayerControllerTest, ARecoveryEndsWithTheWeaponVolumesOff) {
    Step(0.1);
    hero->ShowHitGroundCollider(1);
    Hit("Missile");
    EXPECT_FALSE(hero->hitGroundCollider->Enabled()) << "the hit cuts the interrupted swing off";
    // Switched on again during the recovery, as a late animation event could do; the end of the
    // recovery has to switch it off once more.
    hero->ShowHitGroundCollider(1);
    Step(hero->hurtingTime);
    EXPECT_FALSE(hero->hitGroundCollider->Enabled());
}

TEST_F(PlayerControllerTest, ARevivalGivesOneLifeAndThreeAndAHalfSecondsOfProtection) {
    Step(0.1);
    // One life left, so a single hit is enough to bring the death that a revival needs.
    hero->health = 1;
    Hit("Missile");
    ASSERT_TRUE(hero->dead);
    Step(2.0);
    hero->Revival();
    EXPECT_FALSE(hero->dead);
    EXPECT_EQ(hero->health, 1);
    EXPECT_EQ(host->lives, 1);
    EXPECT_EQ(animator->CurrentState().name, "Knockdown_Back_Up");
    EXPECT_EQ(host->calls.back(), "revived");
    // Counted from the revival, this contact comes at about 3.42 s and is still inside the 3.5 s
    // of protection.
    Step(3.4);
    Hit("EnemyWeapon");
    EXPECT_EQ(hero->health, 1);
    // The next contact comes at about 3.58 s, just after the protection, and takes the one life
    // given by the revival.
    Step(0.15);
    Hit("EnemyWeapon");
    EXPECT_TRUE(hero->dead);
}

TEST_F(PlayerControllerTest, CoinsAreShownAsTheyComeAndCreditedToTheSaveOnce) {
    testing::TempSave save;
    save.Data().coins = 40;
    // Coins collected in battle go to the host's display at once, but reach the save only through
    // SaveCoinsToDatabase.
    hero->UpdateCoins(10);
    hero->UpdateCoins(5);
    EXPECT_EQ(host->coins, 15);
    hero->SaveCoinsToDatabase();
    // 40 in the save plus the 15 collected.
    EXPECT_EQ(save.Saved().coins, 55);
    hero->SaveCoinsToDatabase();
    EXPECT_EQ(save.Saved().coins, 55) << "a second end of the same battle pays nothing twice";
    hero->UpdateCoins(3);
    hero->SaveCoinsToDatabase();
    // Only the 3 coins collected since the last credit are added, 55 + 3; paying the full count of
    // 18 again would give 73.
    EXPECT_EQ(save.Saved().coins, 58);
    EXPECT_EQ(hero->coins, 18) << "the battle's count keeps its value";
}

}  // namespace
}  // namespace game
