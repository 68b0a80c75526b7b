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
#include "game/player/PlayerController.h"

namespace game {
namespace {

// A hero on a flat floor with a small controller: an idle state, a short untagged attack
// that any attempt may restart, and a looping state tagged "Skill".
class PlayerControllerTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        engine::SceneObject& floor = world.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {200, 1, 200};

        const auto controllerJson = nlohmann::json::parse(R"({
            "parameters": [{"name": "Move", "type": "float"}, {"name": "Attack1", "type": "trigger"}],
            "states": [{"name": "Idle", "loop": true},
                       {"name": "Attack1"},
                       {"name": "Cast", "tag": "Skill", "loop": true}],
            "transitions": [{"from": "*", "to": "Attack1", "conditions": [{"parameter": "Attack1"}], "canReenter": true},
                            {"from": "Attack1", "to": "Idle", "exitTime": 1.0}]})");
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
        slamVolume.SetEnabled(false);
        hero = &object.AddComponent<PlayerController>();
        hero->AttackTrigger = {"Attack1"};
        hero->hitGroundCollider = engine::Ref<engine::SphereCollider>(slamVolume);
    }

    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    // The game times at which an attack attempt was made, over `seconds` of holding "Fire".
    std::vector<float> AttemptsWhileFiring(double seconds) {
        std::vector<float> attempts;
        float last = hero->nextFire;
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
            world.Tick(kStep);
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
};

TEST_F(PlayerControllerTest, HoldingFireAttemptsAnAttackOncePerFiringOffset) {
    Step(0.1);
    input.Press("<Keyboard>/enter");
    const auto attempts = AttemptsWhileFiring(1.0);
    ASSERT_EQ(attempts.size(), 4u) << "at once, then every 0.25 s or a frame later";
    EXPECT_NEAR(attempts[0], 0.1f + kStep, 1e-4f) << "the first attempt is in the first frame";
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts[i] - attempts[i - 1], hero->firingOffset - 1e-4f);
        EXPECT_LE(attempts[i] - attempts[i - 1], hero->firingOffset + kStep + 1e-4f);
    }
    input.Release("<Keyboard>/enter");
    EXPECT_TRUE(AttemptsWhileFiring(1.0).empty());
}

TEST_F(PlayerControllerTest, NoAttemptWhileASkillStatePlays) {
    Step(0.1);
    animator->Play("Cast");
    Step(0.1);
    input.Press("<Keyboard>/enter");
    EXPECT_TRUE(AttemptsWhileFiring(0.5).empty()) << "skipped without postponing";
    EXPECT_EQ(hero->nextFire, 0.0f);
    animator->Play("Idle");
    EXPECT_EQ(AttemptsWhileFiring(kStep).size(), 1u);
}

TEST_F(PlayerControllerTest, TheHeroStandsStillWhileFireIsHeldAndRunsAgainAfter) {
    Step(0.2);
    const engine::Vec3 start = Position();
    input.Press("<Keyboard>/enter");
    input.Press("<Keyboard>/d");
    Step(0.5);
    EXPECT_NEAR(glm::length(Position() - start), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f) << "no turning either";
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
        Step(2.0);
        EXPECT_NEAR(engine::DeltaAngle(Yaw(), c.yaw), 0.0f, 0.5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(PlayerControllerTest, ASlightPushRunsAtFullSpeedAndOnlyTheFloatShowsIt) {
    Step(0.2);
    const float z = Position().z;
    input.SetValue("<Gamepad>/leftStick", {0.0f, 0.3f});
    Step(1.0);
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
        EXPECT_TRUE(hero->CallOperation("ShowHitGroundCollider", c.show));
        EXPECT_EQ(slam.Enabled(), c.enabled) << c.show;
    }
}

}  // namespace
}  // namespace game
