#include <cmath>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// A 5 m/s walk at 60 frames a second.
constexpr float kStride = 5.0f / 60.0f;

class CharacterMoverTest : public PhysicsFixture {
protected:
    void SetUp() override {
        AddBox("Floor", {0, -0.5f, 0}, {60, 1, 60});  // top at y = 0
    }

    CharacterMover& AddHero(const Vec3& feet) {
        World::BuildScope scope(world);
        SceneObject& hero = world.CreateObject("Hero");
        hero.GetTransform().SetPosition(feet);
        return hero.AddComponent<CharacterMover>();
    }

    Vec3 Feet(const CharacterMover& mover) const { return mover.GetTransform().Position(); }

    // One frame in which the mover walks by stride along direction.
    void Walk(CharacterMover& mover, const Vec3& direction) {
        Step();
        mover.Move(glm::normalize(direction) * kStride);
    }

    // A few frames standing, to find the ground.
    void Settle(CharacterMover& mover) {
        for (int i = 0; i < 10; ++i) {
            Step();
            mover.Move(kVecZero);
        }
    }
};

TEST_F(CharacterMoverTest, WalksOnFlatGroundAtTheGivenPace) {
    CharacterMover& hero = AddHero({0, 0, 0});
    Settle(hero);
    const Vec3 start = Feet(hero);
    for (int i = 0; i < 60; ++i) Walk(hero, kVecForward);
    EXPECT_NEAR(Feet(hero).z - start.z, 5.0f, 0.05f);
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.05f);
    EXPECT_TRUE(hero.IsGrounded());
}

TEST_F(CharacterMoverTest, SlidesAlongAWallMetAtFortyFiveDegrees) {
    // A wall across the path, turned 45 degrees: it runs along (1, 0, -1), 0.2 m thick.
    SceneObject& wall = AddBox("Wall", {0, 1, 2}, {20, 2, 0.2f});
    wall.GetTransform().SetRotation(Euler(0, 45, 0));
    CharacterMover& hero = AddHero({0, 0, 0});
    Settle(hero);
    for (int i = 0; i < 72; ++i) Walk(hero, kVecForward);  // 6 m of intent
    const Vec3 normal = glm::normalize(Vec3{1, 0, 1});     // the wall's face normal, away from the hero
    const float gap = glm::dot(Feet(hero) - Vec3{0, 0, 2}, normal);
    EXPECT_NEAR(gap, -(0.5f + 0.1f), 0.06f) << "rests against the wall, not in it";
    // It met the wall after about 1.2 m and slid the rest at cos 45 of its pace.
    ExpectNear(Feet(hero), {-2.39f, 0.0f, 3.61f}, 0.35f);
}

TEST_F(CharacterMoverTest, NeverEndsInsideAWallWhateverTheAngleOrPace) {
    AddBox("Wall", {0, 1.5f, 3}, {50, 3, 0.1f});  // its near face at z = 2.95
    struct Case {
        float degrees;  // between the walk and the wall's normal
        float pace;     // metres a frame
    };
    for (const Case& c :
         {Case{0, 0.05f}, Case{0, 0.5f}, Case{0, 2.0f}, Case{30, 0.5f}, Case{60, 2.0f}, Case{75, 0.5f}}) {
        CharacterMover& hero = AddHero({0, 0, 0});
        Settle(hero);
        const Vec3 direction{std::sin(c.degrees * kDegToRad), 0, std::cos(c.degrees * kDegToRad)};
        // 2.5 m towards the wall, and some pushing.
        const int frames = static_cast<int>(2.5f / (c.pace * direction.z)) + 5;
        for (int i = 0; i < frames; ++i) {
            Step();
            hero.Move(direction * c.pace);
            ASSERT_LE(Feet(hero).z, 2.95f - hero.radius + 0.001f) << c.degrees << " degrees at " << c.pace;
        }
        EXPECT_GT(Feet(hero).z, 2.95f - hero.radius - 0.03f) << "reached the wall: " << c.degrees;
        EXPECT_NEAR(Feet(hero).y, 0.0f, 0.01f) << c.degrees;
        world.Destroy(hero.Owner());
        Step();
    }
}

TEST_F(CharacterMoverTest, IsPushedOutOfASolidThatMovedIntoIt) {
    CharacterMover& hero = AddHero({0, 0, 0});
    Settle(hero);
    AddBox("Crate", {0.7f, 1, 0}, {0.6f, 2, 2});  // its face at x = 0.4, 0.1 m into the capsule
    Walk(hero, kVecForward);
    EXPECT_NEAR(Feet(hero).x, -0.1f, 0.01f);
    EXPECT_NEAR(Feet(hero).z, kStride, 0.01f);
}

TEST_F(CharacterMoverTest, ItsOwnCollidersDoNotBlockItButAnotherMoverOnItsLayerDoes) {
    // Layer 0 touches itself, as the hero's layer may in the game's matrix.
    CharacterMover& hero = AddHero({0, 0, 0});
    AddBox("Shield", {0, 1, 0.6f}, {1, 1, 0.2f}, 0, false, &hero.Owner());  // rides in front of it
    CharacterMover& other = AddHero({0, 0, 4});
    Settle(hero);
    Settle(other);
    for (int i = 0; i < 48; ++i) Walk(hero, kVecForward);
    EXPECT_NEAR(Feet(hero).z, 4.0f - 2 * hero.radius, 0.03f) << "stopped by the other mover only";
}

TEST_F(CharacterMoverTest, ClimbsStepsWithinItsStepOffsetAndStopsAtHigherOnes) {
    struct Case {
        float step;
        bool climbs;
    };
    for (const Case& c : {Case{0.3f, true}, Case{0.6f, false}}) {
        SceneObject& block = AddBox("Step", {0, c.step / 2, 3}, {4, c.step, 2});  // from z 2 to 4
        CharacterMover& hero = AddHero({0, 0, 0});
        Settle(hero);
        for (int i = 0; i < 40; ++i) Walk(hero, kVecForward);  // 3.3 m
        if (c.climbs) {
            EXPECT_NEAR(Feet(hero).y, c.step, 0.05f) << c.step;
            EXPECT_NEAR(Feet(hero).z, 3.3f, 0.15f) << c.step;
        } else {
            EXPECT_NEAR(Feet(hero).y, 0.0f, 0.05f) << c.step;
            EXPECT_NEAR(Feet(hero).z, 2.0f - 0.5f, 0.06f) << c.step;
        }
        world.Destroy(block);
        world.Destroy(hero.Owner());
        Step();
    }
}

TEST_F(CharacterMoverTest, DoesNotClimbAStepIntoALowCeiling) {
    AddBox("Step", {0, 0.15f, 3}, {4, 0.3f, 2});    // from z 2 to 4
    AddBox("Ceiling", {0, 2.3f, 3}, {4, 0.3f, 4});  // its underside 2.15 m up, from z 1 to 5
    CharacterMover& hero = AddHero({0, 0, 0});
    Settle(hero);
    for (int i = 0; i < 40; ++i) {
        Walk(hero, kVecForward);
        ASSERT_LE(Feet(hero).y + hero.height, 2.15f + 0.001f) << "into the ceiling at z " << Feet(hero).z;
    }
    EXPECT_LT(Feet(hero).z, 2.0f) << "onto the step";
}

TEST_F(CharacterMoverTest, ClimbsSlopesWithinItsSlopeLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{30.0f, true}, Case{60.0f, false}}) {
        // A ramp rising from z = 1 to a height of 3 m.
        const float run = 3.0f / std::tan(c.degrees * kDegToRad);
        SceneObject& ramp = world.CreateObject("Ramp");
        ramp.AddComponent<MeshCollider>().mesh = {{{-2, 0, 1}, {-2, 3, 1 + run}, {2, 0, 1}, {2, 3, 1 + run}},
                                                  {0, 1, 2, 2, 1, 3}};
        CharacterMover& hero = AddHero({0, 0, 0});
        Settle(hero);
        for (int i = 0; i < 36; ++i) Walk(hero, kVecForward);  // 3 m
        if (c.climbs) {
            EXPECT_NEAR(Feet(hero).y, (Feet(hero).z - 1.0f) * std::tan(c.degrees * kDegToRad), 0.12f)
                << c.degrees;
            EXPECT_GT(Feet(hero).z, 2.5f) << c.degrees;
        } else {
            EXPECT_LT(Feet(hero).y, hero.stepOffset + 0.02f) << c.degrees;
            EXPECT_LT(Feet(hero).z, 1.3f) << c.degrees;
        }
        world.Destroy(ramp);
        world.Destroy(hero.Owner());
        Step();
    }
}

TEST_F(CharacterMoverTest, WithNoStepOffsetItClimbsGentleSlopesButNoKerb) {
    // A 20 degree ramp rising from z = 1, and a 20 cm kerb across x = 3 (higher than the round
    // foot rides over as if it were a slope: r (1 - cos 45)).
    const float run = 3.0f / std::tan(20.0f * kDegToRad);
    {
        World::BuildScope scope(world);
        world.CreateObject("Ramp").AddComponent<MeshCollider>().mesh = {
            {{-2, 0, 1}, {-2, 3, 1 + run}, {2, 0, 1}, {2, 3, 1 + run}}, {0, 1, 2, 2, 1, 3}};
    }
    AddBox("Kerb", {4, 0.1f, -8}, {2, 0.2f, 4});  // from x 3 to 5
    CharacterMover& up = AddHero({0, 0, 0});
    CharacterMover& across = AddHero({0, 0, -8});
    up.stepOffset = 0.0f;
    across.stepOffset = 0.0f;
    Settle(up);
    Settle(across);
    for (int i = 0; i < 36; ++i) {
        Walk(up, kVecForward);
        across.Move(kVecRight * kStride);
    }
    EXPECT_GT(Feet(up).z, 2.5f);
    EXPECT_NEAR(Feet(up).y, (Feet(up).z - 1.0f) * std::tan(20.0f * kDegToRad), 0.1f);
    // The round foot first touches the kerb's edge 0.4 m from its axis.
    EXPECT_GT(Feet(across).x, 3.0f - 0.4f - kStride - 0.01f) << "stopped at the kerb, not before";
    EXPECT_LE(Feet(across).x, 3.0f - 0.4f + 0.001f) << "not into it";
    EXPECT_NEAR(Feet(across).y, 0.0f, 0.01f);
}

TEST_F(CharacterMoverTest, WalksDownARampWithoutLeavingTheGround) {
    // A 30 degree ramp from a platform 2 m high down to the floor.
    const float run = 2.0f / std::tan(30.0f * kDegToRad);
    AddBox("Platform", {0, 1, -3}, {4, 2, 6});  // z -6 to 0, top at 2
    {
        World::BuildScope scope(world);
        SceneObject& ramp = world.CreateObject("Ramp");
        ramp.AddComponent<MeshCollider>().mesh = {{{-2, 2, 0}, {-2, 0, run}, {2, 2, 0}, {2, 0, run}},
                                                  {0, 1, 2, 2, 1, 3}};
    }
    CharacterMover& hero = AddHero({0, 2, -1});
    Settle(hero);
    ASSERT_TRUE(hero.IsGrounded());
    int frames = 0;
    while (Feet(hero).z < run + 1.0f && frames++ < 120) {
        Walk(hero, kVecForward);
        const float z = Feet(hero).z;
        const float ground = z <= 0.0f ? 2.0f : std::max(0.0f, 2.0f - z * std::tan(30.0f * kDegToRad));
        EXPECT_TRUE(hero.IsGrounded()) << "at z " << z;
        // A round foot on a 30 degree slope rests up to r (1 / cos 30 - 1) = 0.08 m above it.
        EXPECT_NEAR(Feet(hero).y, ground + 0.04f, 0.08f) << "at z " << z;
    }
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.05f);
}

TEST_F(CharacterMoverTest, WalksOffALedgeFallsAndLands) {
    AddBox("Ledge", {0, 1.5f, -3}, {4, 3, 6});  // z -6 to 0, top at 3
    CharacterMover& hero = AddHero({0, 3, -1});
    Settle(hero);
    int airborne = 0;
    for (int i = 0; i < 30 && airborne == 0; ++i) {
        Walk(hero, kVecForward);
        if (!hero.IsGrounded()) airborne = i;
    }
    ASSERT_GT(airborne, 0) << "never left the ledge";
    for (int i = 0; i < 6; ++i) Walk(hero, kVecForward);
    // Left alone in the air, it keeps falling until it lands on the floor.
    for (int i = 0; i < 90 && !hero.IsGrounded(); ++i) Step();
    EXPECT_TRUE(hero.IsGrounded());
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.05f);
    EXPECT_GT(Feet(hero).z, 0.5f);  // clear of the ledge it left
}

TEST_F(CharacterMoverTest, FollowsATransformMovedByHand) {
    CharacterMover& hero = AddHero({0, 0, 0});
    Settle(hero);
    hero.GetTransform().SetPosition({10, 0, 10});
    Walk(hero, kVecForward);
    ExpectNear(Feet(hero), {10, 0, 10 + kStride}, 0.02f);
    // The centre offset lifts the capsule; casts see it there.
    const auto hit = physics.Raycast({10, hero.center.y, 5}, kVecForward, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &hero);
}

TEST_F(CharacterMoverTest, TriggersDoNotBlockIt) {
    AddBox("Zone", {0, 1, 2}, {4, 2, 1}, 0, /*trigger*/ true);
    CharacterMover& hero = AddHero({0, 0, 0});
    Settle(hero);
    for (int i = 0; i < 48; ++i) Walk(hero, kVecForward);
    EXPECT_NEAR(Feet(hero).z, 4.0f, 0.1f);
}

TEST_F(CharacterMoverTest, TheLayerMatrixDecidesWhatBlocksIt) {
    PhysicsSettings settings;
    settings.SetLayersContact(3, 4, false);
    physics.SetSettings(settings);
    AddBox("Ghost wall", {0, 1, 2}, {4, 2, 0.2f}, /*layer*/ 4);
    CharacterMover& hero = AddHero({0, 0, 0});
    hero.Owner().SetLayer(3);
    Settle(hero);
    for (int i = 0; i < 48; ++i) Walk(hero, kVecForward);
    EXPECT_NEAR(Feet(hero).z, 4.0f, 0.1f);
}

}  // namespace
}  // namespace engine::test
