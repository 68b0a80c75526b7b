#include "game/enemies/ChargeAction.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// Counts the enemy weapons that touch the hero.
class Touches : public engine::BehaviourOf<Touches> {
public:
    int count = 0;
    void OnTriggerContact(engine::Collider& other) override {
        count += other.Owner().Tag() == "EnemyWeapon" ? 1 : 0;
    }
};

// The shipped boss that charges, on the fixture's open floor, the hero standing at the origin
// with a man's body.
class ChargeActionTest : public EnemyFixture {
protected:
    ChargeActionTest() {
        auto& body = player->Owner().AddComponent<engine::CapsuleCollider>();
        body.radius = 0.35f;
        body.height = 1.8f;
        body.center = {0.0f, 0.9f, 0.0f};
        touches = &player->Owner().AddComponent<Touches>();
    }
    Touches* touches = nullptr;

    static constexpr const char* kKind = "Chieftain";

    // Placed `ahead` metres in front of the hero and `aside` to his right, free to attack at once.
    EnemyAI& Place(float ahead, float aside = 0.0f) {
        EnemyAI& enemy = Spawn(kKind, {aside, 0.0f, ahead});
        enemy.nextAttackTime = 0.0f;
        return enemy;
    }
    static ChargeAction& Charge(const EnemyAI& enemy) { return *enemy.Owner().GetComponent<ChargeAction>(); }
    static const engine::SceneObject& Mark(const ChargeAction& charge) { return charge.mark->Owner(); }
    // Steps until the run has begun, at most `seconds`.
    void UntilRunning(const ChargeAction& charge, double seconds = 2.0) {
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !charge.running; ++i) Frame();
    }
    static float Flat(const engine::Vec3& v) { return glm::length(engine::Vec2(v.x, v.z)); }
};

// The wind-up stands in place and marks the lane before anything moves; the run then comes
// straight at a hero who stands still, weapon out, and stops short of him for the recovery.
TEST_F(ChargeActionTest, AWindUpMarksTheLaneAndTheRunStopsShortOfAHeroWhoStandsStill) {
    EnemyAI& enemy = Place(10.0f);
    ChargeAction& charge = Charge(enemy);
    Step(0.1);
    ASSERT_TRUE(charge.charging);
    EXPECT_FALSE(charge.running);
    EXPECT_EQ(StateOf(enemy), "Charge");
    EXPECT_NEAR(charge.laneLength, 10.0f + charge.overrun, 0.6f) << "up to where he stood and past him";
    ASSERT_TRUE(Mark(charge).ActiveSelf()) << "the lane is shown while it winds up";
    EXPECT_NEAR(charge.mark->LocalScale().z, charge.laneLength, 0.05f);
    const engine::Vec3 woundUpAt = enemy.GetTransform().Position();
    EXPECT_FALSE(charge.ramCollider->Enabled());
    UntilRunning(charge);
    ASSERT_TRUE(charge.running);
    EXPECT_GT(Now(), 0.8) << "a wind-up a player can see";
    EXPECT_NEAR(Flat(enemy.GetTransform().Position() - woundUpAt), 0.0f, 0.05f)
        << "it stood while it wound up";
    EXPECT_FALSE(Mark(charge).ActiveSelf());
    EXPECT_TRUE(charge.ramCollider->Enabled()) << "the ram is on for the run";
    for (int i = 0; i < 120 && charge.running; ++i) Frame();
    EXPECT_FALSE(charge.charging);
    EXPECT_NEAR(Flat(enemy.GetTransform().Position()), charge.stopShort, 0.2f);
    EXPECT_EQ(touches->count, 1) << "the ram met him";
    Step(0.2);
    EXPECT_EQ(StateOf(enemy), "ChargeRecover");
    EXPECT_FALSE(charge.ramCollider->Enabled());
    Step(1.5);
    EXPECT_NE(StateOf(enemy), "Charging");
}

// A hero who steps out of the marked lane lets the charge run past: it keeps to its lane to the end.
TEST_F(ChargeActionTest, AHeroWhoStepsAsideIsPassedAndTheRunKeepsToItsLane) {
    EnemyAI& enemy = Place(9.0f);
    ChargeAction& charge = Charge(enemy);
    Step(0.1);
    ASSERT_TRUE(charge.charging);
    const float lane = charge.laneLength;
    player->GetTransform().SetPosition({1.6f, 0.0f, 0.0f});  // just out of the ram's way
    for (int i = 0; i < 300 && charge.charging; ++i) Frame();
    const engine::Vec3 at = enemy.GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    EXPECT_NEAR(at.z, 9.0f - lane, 0.1f);
    EXPECT_EQ(touches->count, 0) << "out of its way, he was not touched";
}

// No charge where the rules rule one out: too near, too far, before the attack clock allows, with
// the AI switched off, or with a wall across the lane. A hit in the run stops it where it is.
TEST_F(ChargeActionTest, ItChargesOnlyWhenTheRulesAllowAndAHitStopsTheRun) {
    struct Case {
        const char* name;
        float ahead;
        void (*setUp)(engine::World&, EnemyAI&);
    };
    const Case cases[] = {
        {"too near", 4.0f, nullptr},
        {"too far", 13.0f, nullptr},
        {"the attack clock", 9.0f,
         [](engine::World& w, EnemyAI& e) {
             e.nextAttackTime = static_cast<float>(w.GetTime().gameTime) + 5.0f;
         }},
        {"the AI switched off", 9.0f, [](engine::World&, EnemyAI& e) { e.SetEnabled(false); }},
        {"a wall across the lane", 9.0f,
         [](engine::World& w, EnemyAI& e) {
             engine::World::BuildScope scope(w);
             engine::SceneObject& wall = w.CreateObject("Wall");
             wall.SetLayer(kObstacleLayer);
             wall.GetTransform().SetPosition(e.GetTransform().Position() + engine::Vec3(0.0f, 1.0f, -3.0f));
             wall.AddComponent<engine::BoxCollider>().size = {6.0f, 2.0f, 0.5f};
         }},
    };
    for (const Case& c : cases) {
        EnemyAI& enemy = Place(c.ahead);
        if (c.setUp != nullptr) c.setUp(world, enemy);
        ChargeAction& charge = Charge(enemy);
        bool charged = false;
        for (int i = 0; i < 30; ++i) {
            Frame();
            charged = charged || charge.charging;
            // The hero keeps his distance: the chase does not bring the enemy into the band.
            enemy.GetTransform().SetPosition({0.0f, enemy.GetTransform().Position().y, c.ahead});
        }
        EXPECT_FALSE(charged) << c.name;
        world.Destroy(enemy.Owner());
        Frame();
    }

    EnemyAI& enemy = Place(8.0f, 6.0f);  // clear of the wall
    ChargeAction& charge = Charge(enemy);
    UntilRunning(charge, 2.5);
    ASSERT_TRUE(charge.running);
    Step(0.2);
    Strike(enemy, "PlayerWeapon");
    Frame();
    Frame();
    EXPECT_FALSE(charge.charging);
    const engine::Vec3 stopped = enemy.GetTransform().Position();
    Step(0.2);
    EXPECT_NEAR(Flat(enemy.GetTransform().Position() - stopped), 0.0f, 0.01f) << "stopped where it was hit";
    EXPECT_FALSE(Mark(charge).ActiveSelf());
    EXPECT_FALSE(charge.ramCollider->Enabled());
}

}  // namespace
}  // namespace game::test
