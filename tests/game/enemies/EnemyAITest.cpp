/*
 * Checks how an enemy decides between chasing, turning, attacking and standing still, with a Grunt
 * spawned near a hero who stays where the test puts him. Each test overrides the few fields its
 * rule depends on, ticks the fixture's world and reads the decision from the outside: the agent's
 * destination and whether it is enabled, the animator's state tag and Move value, and the enemy's
 * position and yaw. Fields are set after Spawn and before the first tick, so the first decision
 * already uses them. Cases that share a world destroy their enemy and run a frame before the next
 * one is spawned.
 */
#include <cmath>

#include "engine/math/Rotation.h"
#include "game/enemies/ThrowingAction.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

using EnemyAITest = EnemyFixture;

// Heading in degrees about the vertical axis, from -180 to 180: 0 looks along +z and 90 along +x,
// since atan2(1, 0) is 90 degrees. The sign flips at straight -z, so a check near 180 depends on
// the side from which the enemy turns.
float Yaw(const EnemyAI& enemy) {
    const engine::Vec3 f = enemy.GetTransform().Forward();
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

TEST_F(EnemyAITest, AHeroAtExactlyMoveRangeAheadIsNotChasedAndTheAgentKeepsItsLastDestination) {
    struct Case {
        float gap;
        bool chased;
    };
    // The limit itself is outside the chase: with moveRange 8 a gap of 8.0 leaves the hero alone
    // and 7.9 does not.
    for (const Case c : {Case{8.0f, false}, Case{7.9f, true}}) {
        EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, c.gap});
        enemy.moveRange = 8.0f;
        // Five metres to the side of both the enemy and the hero, so an untouched destination
        // cannot be mistaken for one set on the hero at the origin.
        Agent(enemy).SetDestination({5.0f, 0.0f, c.gap});  // where it was walking before
        Frame();
        const engine::Vec3 destination = Agent(enemy).Destination();
        EXPECT_TRUE(Agent(enemy).Enabled()) << c.gap;
        if (c.chased) {
            EXPECT_NEAR(glm::length(destination), 0.0f, 0.2f) << "chases the hero at " << c.gap;
        } else {
            EXPECT_NEAR(destination.x, 5.0f, 0.2f) << "keeps walking where it went at " << c.gap;
        }
        world.Destroy(enemy.Owner());
        Frame();
    }
}

TEST_F(EnemyAITest, EachFrameTurnsTwoTenthsOfTheWayWhenChasingAndHoldsTheAgentToAttack) {
    // The hero 1 m to its left, well inside the stopping distance: it turns and stands.
    EnemyAI& enemy = Spawn("Grunt", {1.0f, 0.0f, 0.0f}, 180.0f);
    // Far beyond the two seconds run here, so no attack interrupts the turn.
    enemy.nextAttackTime = 100.0f;
    Frame();
    // Two normalised 10 % steps from 90 degrees away come to 16 degrees; one would be 8.3.
    EXPECT_NEAR(Yaw(enemy), -164.0f, 0.3f);
    EXPECT_FALSE(Agent(enemy).Enabled());
    EXPECT_FLOAT_EQ(Anim(enemy).GetFloat("Move"), enemy.speedRotateToAttack) << "turning on the spot walks";
    Step(2.0);
    // The hero lies along -x from the enemy, which is yaw -90. The turn need only end within
    // angleRotateToAttack of it.
    EXPECT_NEAR(Yaw(enemy), -90.0f, enemy.angleRotateToAttack);
    EXPECT_LT(Anim(enemy).GetFloat("Move"), 0.1f) << "facing the hero it stands";
}

TEST_F(EnemyAITest, AHeroBehindIsChasedAtAnyDistanceButAHeroAheadInTheBandDrawsTheFarAttack) {
    struct Case {
        float enemyZ;
        float yaw;
        bool farAttack;
    };
    // Both enemies look at the hero from 10 m, between moveRange 8 and farRange 12. They differ in
    // their side of him along the world's z axis: from z -10 the enemy walks to him, from z 10 it
    // makes the far attack.
    for (const Case c : {Case{-10.0f, 0.0f, false}, Case{10.0f, 180.0f, true}}) {
        EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, c.enemyZ}, c.yaw);
        enemy.moveRange = 8.0f;
        enemy.farRange = 12.0f;
        enemy.farAttack = true;
        enemy.farAttackTrigger = "Attack1";
        enemy.nextAttackTime = 0.0f;
        Step(0.2);
        // The two outcomes exclude each other: the agent is on for the chase and off for the
        // attack.
        EXPECT_EQ(Agent(enemy).Enabled(), !c.farAttack) << c.enemyZ;
        EXPECT_EQ(Anim(enemy).CurrentState().IsTag("Attacking"), c.farAttack) << c.enemyZ;
        if (!c.farAttack) {
            EXPECT_NEAR(glm::length(Agent(enemy).Destination()), 0.0f, 0.3f) << "walks for the hero";
        }
        world.Destroy(enemy.Owner());
        Frame();
    }
}

TEST_F(EnemyAITest, ABlockedThrowPathHoldsTheFarAttackButStillSpendsTheAttackTime) {
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 10.0f});
    enemy.moveRange = 8.0f;
    enemy.farRange = 12.0f;
    enemy.farAttack = true;
    enemy.farAttackTrigger = "Attack1";
    // Puts the first try inside the 0.6 s run below, at a known time from which the next one can
    // be reckoned.
    enemy.nextAttackTime = 0.5f;
    enemy.layerMask = 1u << kObstacleLayer;
    enemy.Owner().AddComponent<ThrowingAction>().throwLong = 8.0f;
    // Declared outside the scope because the wall is destroyed later, while the scope must close
    // before the ticks so that the collider is there for the path check.
    engine::SceneObject* wall = nullptr;
    {
        engine::World::BuildScope scope(world);
        wall = &world.CreateObject("Wall");
        wall->SetLayer(kObstacleLayer);
        wall->GetTransform().SetPosition({0.0f, 1.0f, 5.0f});
        wall->AddComponent<engine::BoxCollider>().size = {3.0f, 3.0f, 0.5f};
    }
    Step(0.6);
    EXPECT_FALSE(Anim(enemy).CurrentState().IsTag("Attacking"));
    EXPECT_FALSE(Anim(enemy).IsTriggerSet("Attack1"));
    // Counted from the try at 0.5 s and not from the end of the run; 0.02 allows for about one
    // tick.
    EXPECT_NEAR(enemy.nextAttackTime, 0.5f + enemy.attackRate, 0.02f) << "the try counts";

    world.Destroy(*wall);
    // The clock stands at 0.6 s, so this runs to attackRate + 0.4, just before the next try at
    // attackRate + 0.5. The 0.3 s after it goes to attackRate + 0.7, just past it.
    Step(enemy.attackRate - 0.2);
    EXPECT_FALSE(Anim(enemy).CurrentState().IsTag("Attacking")) << "no new try before the rate is up";
    Step(0.3);
    EXPECT_TRUE(Anim(enemy).CurrentState().IsTag("Attacking")) << "a clear path throws";
}

TEST_F(EnemyAITest, WhileTheHeroIsDeadEnemiesTurnAndStandButNeverAttack) {
    player->dead = true;
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 1.2f}, 90.0f);
    // The attack is due from the start, so only the hero's death holds it back.
    enemy.nextAttackTime = 0.0f;
    Step(4.0);
    // The enemy turns up from 90, so the yaw nears 180 from the positive side and stays clear of
    // the flip to -180.
    EXPECT_NEAR(Yaw(enemy), 180.0f, enemy.angleRotateToAttack);
    EXPECT_FALSE(Anim(enemy).CurrentState().IsTag("Attacking"));
    player->dead = false;
    bool attacked = false;
    // Looks at every frame for up to 4 s and stops at the first attack, which might be over by the
    // end of a fixed wait.
    for (int i = 0; i < 60 * 4 && !attacked; ++i) {
        Frame();
        attacked = Anim(enemy).CurrentState().IsTag("Attacking");
    }
    EXPECT_TRUE(attacked) << "within one attack rate of the hero getting up";
}

TEST_F(EnemyAITest, AfterAFlinchItTakesUpTheChaseOfAHeroWhoHasNotMoved) {
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 8.0f});
    enemy.health = 10;
    // Sets the enemy walking, so that the flinch interrupts a chase under way.
    Step(0.5);
    enemy.Shocking();  // the agent stops and forgets where it was going
    EXPECT_FALSE(Agent(enemy).Enabled());
    const float stoppedAt = enemy.GetTransform().Position().z;
    // Leaves 0.6 s after the flinch to cover more than 0.5 m. The hero stands where he was, so the
    // enemy must set out again for a destination equal to its last one.
    Step(enemy.hurtingTime + 0.6);
    EXPECT_TRUE(Agent(enemy).Enabled());
    EXPECT_LT(enemy.GetTransform().Position().z, stoppedAt - 0.5f) << "walks on for the same hero";
}

// The mesh keeps its agent radius from walls and edges, and the hero's body stands closer: an
// enemy walks to his point on the mesh, and must come near enough to that point to stand within
// its reach of him, or it would stand there and never strike.
TEST_F(EnemyAITest, AHeroOffTheMeshAgainstAWallOrAtTheEdgeIsWalkedUpToAndStruck) {
    {
        engine::World::BuildScope scope(world);
        engine::SceneObject& wall = world.CreateObject("Wall");
        wall.SetLayer(kObstacleLayer);
        wall.GetTransform().SetPosition({0.85f, 1.0f, 0.0f});  // its face 0.35 m from the hero, his radius
        wall.AddComponent<engine::BoxCollider>().size = {1.0f, 2.0f, 6.0f};
    }
    // The fixture baked its mesh before the wall existed; this one is baked with the wall as an
    // obstacle, so its margin runs along the wall's face too.
    auto& surface = world.CreateObject("Navigation with the wall").AddComponent<engine::NavSurface>();
    surface.walkableLayers = 1u;
    surface.obstacleLayers = 1u << kObstacleLayer;
    ASSERT_TRUE(surface.Bake());
    struct Case {
        const char* where;
        engine::Vec3 hero;
    };
    // The floor ends at x -40, so the second hero stands 0.3 m from its edge.
    for (const Case& c :
         {Case{"against the wall", {0.0f, 0.0f, 0.0f}}, Case{"at the edge", {-39.7f, 0.0f, 0.0f}}}) {
        player->GetTransform().SetPosition(c.hero);
        // Straight out from the wall or the edge, so the mesh's margin lies between them.
        const float out = c.hero.x < 0.0f ? 1.0f : -1.0f;
        // At the wall out is -1: the enemy starts at x -8 with yaw 90, looking along +x at the
        // hero. At the edge out is 1: it starts at x -31.7 with yaw -90, looking along -x.
        EnemyAI& enemy = Spawn("Grunt", c.hero + engine::Vec3(8.0f * out, 0.0f, 0.0f), -90.0f * out);
        bool attacked = false;
        // Up to 10 s to walk the 8 m and strike.
        for (int i = 0; i < 60 * 10 && !attacked; ++i) {
            Frame();
            attacked = Anim(enemy).CurrentState().IsTag("Attacking");
        }
        EXPECT_TRUE(attacked) << c.where << ": stands " << enemy.distance << " m from the hero";
        world.Destroy(enemy.Owner());
        Frame();
    }
}

TEST_F(EnemyAITest, ThereIsNoDecisionWhileItsThrownWeaponFlies) {
    EnemyAI& enemy = Spawn("Grunt", {0.0f, 0.0f, 5.0f});
    // The flag is set by hand and nothing is thrown, so it stays true for the whole run.
    enemy.Owner().AddComponent<ThrowingAction>().weaponSpining = true;
    Step(1.0);
    EXPECT_NEAR(enemy.GetTransform().Position().z, 5.0f, 1e-3f);
    // The hero is 5 m away, so a distance still at 0 shows that the enemy's update stopped before
    // measuring it.
    EXPECT_FLOAT_EQ(enemy.distance, 0.0f) << "not even the distance is taken";
}

}  // namespace
}  // namespace game::test
