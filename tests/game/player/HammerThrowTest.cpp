/*
 * Tests the hammer throw from aiming to catch. DrawRays looks for a body in a fan of rays and
 * returns the hit point, or a zero vector when there is none; SpinHammer starts a flight to that
 * point or, without one, straight ahead; ticking the world moves the hammer out and back until
 * hammerSpinning drops. The battle host records a cue at the release and another at the catch,
 * which is how the tests count flights. The last tests reach the release through the animator
 * instead of calling it.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "tests/game/player/SkillWorld.h"

namespace game {
namespace {

class HammerThrowTest : public ::testing::Test, public testing::SkillWorld {
protected:
    void SetUp() override { Step(0.1); }
    engine::Vec3 Hammer() const { return hero->propToSpin->Position(); }
};

TEST_F(HammerThrowTest, TheFanTriesTheCentreFirstThenEachPairLeftFirstAndTheFirstHitWins) {
    struct Body {
        // Angle from the hero's facing, negative to the left, and distance in metres.
        float degrees;
        float range;
    };
    struct Case {
        std::vector<Body> bodies;
        int expected;  // index of the target body, -1 for none
    };
    const Case cases[] = {
        {{{-12.0f, 4.0f}, {0.0f, 10.0f}}, 1},  // the farther centre beats the nearer -12
        {{{12.0f, 4.0f}, {-12.0f, 8.0f}}, 1},  // left of the pair first, though farther
        {{{24.0f, 4.0f}, {-24.0f, 8.0f}}, 1},
        {{{24.0f, 6.0f}}, 0},
        {{{36.0f, 6.0f}}, -1},  // outside the outermost ray at 24 degrees
        {{}, -1},
    };
    for (const Case& c : cases) {
        std::vector<engine::SceneObject*> bodies;
        for (const Body& b : c.bodies) bodies.push_back(&Enemy("Body", b.degrees, b.range));
        // One step between placing the bodies and casting, so that the rays meet them where they
        // now stand.
        Step(kStep);
        const engine::Vec3 target = hero->DrawRays();
        if (c.expected < 0) {
            EXPECT_EQ(target, engine::kVecZero);
        } else {
            const engine::Vec3 centre =
                bodies[static_cast<std::size_t>(c.expected)]->GetTransform().Position();
            // A ray stops at the surface, so the hit point is compared with the body's centre with
            // some room.
            EXPECT_LT(glm::length(target - centre), 0.35f) << "the hit point lies on the expected body";
        }
        // Bodies of one case must be gone before the next, or they would be hit there too.
        for (engine::SceneObject* b : bodies) world.Destroy(*b);
        Step(kStep);
    }
}

TEST_F(HammerThrowTest, AnEvenRayCountIsRaisedAndStored) {
    Enemy("Left", -12.0f, 6.0f);
    Step(kStep);
    struct Case {
        int rays;
        int stored;
        bool findsLeft;
    };
    // Five rays stand at 0, 12 and 24 degrees to both sides, so 4 raised to 5 reaches the body at
    // -12. Zero is raised to 1, the centre ray alone, which passes it by.
    for (const Case& c : {Case{4, 5, true}, Case{5, 5, true}, Case{0, 1, false}}) {
        hero->numberRays = c.rays;
        EXPECT_EQ(glm::length(hero->DrawRays()) > 0.0f, c.findsLeft) << c.rays;
        EXPECT_EQ(hero->numberRays, c.stored);
    }
}

TEST_F(HammerThrowTest, AThrowFliesToTheTargetAndBackIntoTheHandsRestPose) {
    Enemy("Target", 0.0f, 8.0f);
    Step(kStep);
    // Taken before the release, as the distance flown is measured from this point.
    const engine::Vec3 release = Hammer();
    hero->SpinHammer();
    EXPECT_TRUE(hero->hammerSpinning);
    EXPECT_TRUE(hero->weaponCollider->Enabled());
    // In flight the hammer hangs from the hero's own transform and no longer follows the hand.
    EXPECT_EQ(hero->propToSpin->Parent(), &hero->GetTransform());
    EXPECT_EQ(host->calls, std::vector<std::string>{"throw 0.350000"});
    float farthest = 0.0f;
    // The limit of 300 frames ends the loop even if the hammer does not come back.
    for (int i = 0; i < 300 && hero->hammerSpinning; ++i) {
        world.Tick(kStep);
        farthest = std::max(farthest, glm::length(Hammer() - release));
    }
    EXPECT_FALSE(hero->hammerSpinning);
    // Less than 8, because the target point is on the near side of the body and not at its centre.
    EXPECT_GT(farthest, 7.0f) << "reaches the body 8 m away";
    EXPECT_FALSE(hero->weaponCollider->Enabled());
    EXPECT_TRUE(hero->HammerAtRest());
    EXPECT_EQ(host->calls.back(), "catch 0.050000");
    EXPECT_EQ(animator->CurrentState().name, "Catch");
}

TEST_F(HammerThrowTest, WithNoTargetTheHammerFliesThrowLongAlongTheFacing) {
    hero->throwSpeed = 60.0f;  // the whole way in one frame
    const engine::Vec3 release = Hammer();
    hero->SpinHammer();
    // The hero faces along +z here, so the end point is the release point moved by throwLong on z.
    EXPECT_NEAR(glm::length(hero->endPosition - (release + engine::Vec3{0, 0, hero->throwLong})), 0.0f,
                1e-4f);
}

TEST_F(HammerThrowTest, ASecondReleaseMidFlightReturnsToWhereItWasReleased) {
    hero->SpinHammer();
    Step(0.3);
    const engine::Vec3 midAir = Hammer();
    hero->SpinHammer();
    // The second flight starts from the hammer's place in the air, yet the catch must still put it
    // back into the hand's rest pose.
    EXPECT_NEAR(glm::length(hero->startPosition - midAir), 0.0f, 1e-4f);
    EXPECT_GT(SecondsUntilCaught(30.0), 0.0);
    EXPECT_TRUE(hero->HammerAtRest());
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "catch 0.050000"), 1)
        << "the first flight ended";
}

TEST_F(HammerThrowTest, AHitDuringAFlightSwitchesTheVolumeOffAndTheCatchStillComes) {
    hero->SpinHammer();
    Step(0.2);
    // Called directly in place of a weapon contact; it cuts the damage volume but must leave the
    // flight itself running.
    hero->HealthStatus();
    EXPECT_FALSE(hero->weaponCollider->Enabled());
    Step(0.2);
    EXPECT_FALSE(hero->weaponCollider->Enabled()) << "it stays off for the rest of the flight";
    EXPECT_TRUE(hero->hammerSpinning);
    EXPECT_GT(SecondsUntilCaught(30.0), 0.0);
    EXPECT_TRUE(hero->HammerAtRest());
}

TEST_F(HammerThrowTest, TheTunedFlightAtAnEnemyEightMetresAwayTakesAboutASecond) {
    Enemy("Target", 0.0f, 8.0f);
    Step(kStep);
    hero->SpinHammer();
    const double seconds = SecondsUntilCaught(5.0);
    EXPECT_GT(seconds, 0.7);
    EXPECT_LT(seconds, 1.3);
}

TEST_F(HammerThrowTest, TheHookReleasesOncePerEntryEvenWhenItsStateLoops) {
    // A looping state plays through several times in 3 s but is entered once. Going to Idle and
    // back is a second entry, hence the count of 2.
    animator->Play("ThrowLoop");
    Step(3.0);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "throw 0.350000"), 1);
    animator->Play("Idle");
    Step(kStep);
    animator->Play("ThrowLoop");
    Step(1.0);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "throw 0.350000"), 2);
}

TEST_F(HammerThrowTest, TheThrowButtonPlaysTheThrowAndTheHookReleasesNearItsEnd) {
    hero->ThrowHammer();
    // Two frames are enough to enter the state but too early for the hook, so the hammer is still
    // in the hand.
    Step(kStep * 2);
    EXPECT_EQ(animator->CurrentState().name, "Throw");
    EXPECT_FALSE(hero->hammerSpinning);
    Step(1.0);
    EXPECT_TRUE(hero->hammerSpinning);
}

TEST_F(HammerThrowTest, NoThrowSlamOrSkillWhileASwingOrASkillPlays) {
    save.Data().lightning = 4;
    save.Data().thunder = 4;
    for (const char* state : {"Swing", "Cast"}) {
        animator->Play(state);
        // The state has to be current before the four actions are tried, since they are refused
        // because of it.
        Step(kStep);
        hero->ThrowHammer();
        hero->HitGround();
        hero->LightningAttack();
        hero->LightningAirAttack();
        Step(kStep * 3);
        EXPECT_EQ(animator->CurrentState().name, state);
        EXPECT_FALSE(animator->GetBool("Lightning")) << state;
        EXPECT_EQ(save.Saved().lightning, 4) << state;
        EXPECT_EQ(save.Saved().thunder, 4) << state;
    }
}

}  // namespace
}  // namespace game
