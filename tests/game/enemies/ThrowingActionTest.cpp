/*
 * Follows a thrown weapon out to its far end and back into the thrower's hand. SpinWeapon moves
 * the weapon from the hand to the enemy's root and takes the first step at once, and each later
 * frame takes another until weaponSpining goes false. The path runs between startPosition and
 * endPosition, and a touch of the hero moves endPosition to the contact point. The cases differ in
 * frame length, in where the touch happens, and in whether a throw comes from a direct call or
 * from the animation state.
 */
#include <cmath>
#include <optional>

#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/enemies/ThrowingAction.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// The game's throwers, held still (their AI off) so that the test decides when they throw.
class ThrowingActionTest : public EnemyFixture {
protected:
    // Also stores the enemy in ai, which CatchAsked and several cases read, so this must be called
    // first. The one frame run here comes after the AI is switched off, so the enemy has made no
    // decision of its own.
    ThrowingAction& Thrower(const std::string& kind) {
        EnemyAI& enemy = Spawn(kind, {0.0f, 0.0f, 0.0f}, 0.0f);  // facing +z
        enemy.SetEnabled(false);
        ai = &enemy;
        Frame();
        return *enemy.Owner().GetComponent<ThrowingAction>();
    }
    // A touch of the hero's where the weapon will be at the next physics step.
    engine::SceneObject& HeroTouchAt(const engine::Vec3& at, const char* tag = "Player") {
        engine::SceneObject& touch = world.CreateObject("Touch");
        touch.SetTag(tag);
        touch.GetTransform().SetPosition(at);
        auto& sphere = touch.AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
        return touch;
    }
    static engine::Vec3 At(const ThrowingAction& t) { return t.propToSpin->Position(); }
    // The request shows either as a trigger not yet consumed or, once the animator has taken it,
    // as the state itself. Checking just one could miss the frame in which it was made.
    bool CatchAsked() const { return Anim(*ai).IsTriggerSet("Catch") || StateOf(*ai) == "Catch"; }

    EnemyAI* ai = nullptr;
};

TEST_F(ThrowingActionTest, AThrowAtASteadyRateGoesOutAndBackInTimeCatchesNearTheEndAndSnapsToTheHand) {
    ThrowingAction& t = Thrower("AxeThrower");
    t.throwLong = 6.0f;
    t.flyingTime = 1.0f;
    const engine::Transform* hand = t.hand.Get();
    // The place in the hand is noted before the throw, because SpinWeapon changes the parent and
    // this local position then no longer applies.
    const engine::Vec3 local = t.propToSpin->LocalPosition();
    const engine::Vec3 from = At(t);
    t.SpinWeapon();
    EXPECT_TRUE(t.weaponSpining);
    EXPECT_TRUE(t.weaponCollider->Enabled());
    EXPECT_EQ(t.propToSpin->Parent(), &ai->GetTransform()) << "flies under the enemy's root";
    // Starts at 1 because SpinWeapon has already taken the first step. With 60 steps out, 60 back
    // and one more to return to the hand, the count ends near 121.
    int frames = 1;
    std::optional<int> farthest, caught;
    float best = 0.0f;
    while (t.weaponSpining && frames < 300) {
        Frame();
        ++frames;
        const float out = At(t).z - from.z;
        // The small margin keeps rounding noise around the far end from moving the farthest frame
        // to a later one.
        if (out > best + 1e-4f) {
            best = out;
            farthest = frames;
        }
        if (!caught && CatchAsked()) caught = frames;
    }
    EXPECT_NEAR(best, 6.0f, 1e-3f);
    ASSERT_TRUE(farthest && caught);
    EXPECT_NEAR(*farthest, 60, 1) << "6 m out after about 1 s";
    EXPECT_NEAR(frames, 121, 2) << "and back after about 1 s more";
    // The return has to pass 0.95, and 0.95 of 60 frames is 57, so the request comes about 58
    // frames after the far end.
    EXPECT_NEAR(*caught - *farthest, 58, 2) << "\"Catch\" at about 0.95 s of the return";
    EXPECT_EQ(t.propToSpin->Parent(), hand);
    EXPECT_NEAR(glm::distance(t.propToSpin->LocalPosition(), local), 0.0f, 1e-5f);
    EXPECT_FALSE(t.weaponCollider->Enabled());
}

TEST_F(ThrowingActionTest, EachLegTakesOneFrameWhenAFrameOutlastsTheFlight) {
    ThrowingAction& t = Thrower("AxeThrower");
    // Sets the frame length that the step inside SpinWeapon uses. After an ordinary frame the
    // launch would cover just a small part of the way.
    world.Tick(1.5);
    t.SpinWeapon();
    EXPECT_NEAR(glm::distance(At(t), t.endPosition), 0.0f, 1e-4f) << "out in the launch frame";
    world.Tick(1.5);
    EXPECT_NEAR(glm::distance(At(t), t.startPosition), 0.0f, 1e-4f) << "back in the next";
    world.Tick(1.5);
    EXPECT_FALSE(t.weaponSpining) << "and in the hand in the one after";
}

TEST_F(ThrowingActionTest, TouchingTheHeroSendsTheWeaponBackFromThereOverAFullLeg) {
    ThrowingAction& t = Thrower("AxeThrower");
    t.throwLong = 6.0f;
    t.flyingTime = 1.0f;
    const engine::Vec3 from = At(t);
    // The touch waits 2 m along a 6 m throw. Contact comes somewhat earlier, when the weapon's
    // collider first overlaps the 0.3 m sphere, hence the wide tolerance below.
    HeroTouchAt(from + engine::Vec3(0.0f, 0.0f, 2.0f), "PlayerWeapon");
    t.SpinWeapon();
    int frames = 0;
    while (!t.forceBack && frames < 60) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(t.forceBack) << "the hero's weapon counts too";
    const engine::Vec3 contact = t.endPosition;
    EXPECT_NEAR(contact.z - from.z, 2.0f, 0.4f);
    // The touch is found before the flight's step in the same frame, which then ends the leg.
    EXPECT_NEAR(glm::distance(At(t), contact), 0.0f, 1e-4f) << "the outward leg ends at the touch";
    int back = 0;
    while (t.weaponSpining && back < 200) {
        Frame();
        ++back;
    }
    // A leg has a fixed time and not a fixed speed. The way back is about 2 m instead of 6 but
    // still takes some 60 frames, so the weapon returns at about a third of its usual pace.
    EXPECT_NEAR(back, 60, 2) << "the return still takes its full time";
}

TEST_F(ThrowingActionTest, ATouchOnTheWayBackMovesTheFarEndAndTheWeaponJumps) {
    ThrowingAction& t = Thrower("AxeThrower");
    t.throwLong = 6.0f;
    t.flyingTime = 1.0f;
    t.SpinWeapon();
    // The launch step and these 90 frames make 91 steps, 60 out and 31 back. That is where the
    // fraction 31 / 60 below comes from.
    Step(1.5);  // half-way back, 3 m out
    const engine::Vec3 start = t.startPosition;
    const engine::Vec3 beside = At(t) + engine::Vec3(1.0f, 0.0f, 0.0f);
    HeroTouchAt(beside);
    t.propToSpin->SetPosition(beside);  // where the touch will find it
    Frame();
    EXPECT_NEAR(glm::distance(t.endPosition, beside), 0.0f, 1e-4f);
    // The same frame's step interpolates from the new far end at the fraction reached: a jump.
    const engine::Vec3 leg = start - beside;
    // Projects the weapon's position onto the new leg to recover the fraction it stands at. The
    // next check then makes sure that it lies on that leg and not merely beside it.
    const float i = glm::dot(At(t) - beside, leg) / glm::dot(leg, leg);
    EXPECT_NEAR(glm::distance(At(t), engine::Lerp(beside, start, i)), 0.0f, 1e-3f);
    EXPECT_NEAR(i, 31.0f / 60.0f, 0.02f);
    Step(1.0);
    EXPECT_FALSE(t.weaponSpining);
}

TEST_F(ThrowingActionTest, AShieldFliesFlatSpinningRightsItselfNearTheEndAndAsksForNoCatch) {
    ThrowingAction& t = Thrower("ShieldBearer");
    ASSERT_TRUE(t.shield);
    t.flyingTime = 1.0f;
    t.SpinWeapon();
    const engine::Quat launched = engine::Euler(0.0f, 0.0f, 90.0f);
    const engine::Quat firstStep = glm::angleAxis(-15.0f * engine::kDegToRad, engine::kVecUp) * launched;
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(t.propToSpin->Rotation(), firstStep)), 1.0f, 1e-5f);
    bool righted = false;
    for (int i = 0; i < 200 && t.weaponSpining; ++i) {
        Frame();
        EXPECT_FALSE(CatchAsked());
        // Past 0.95 of the way back every step ends upright (identity), spin or no spin.
        if (std::abs(glm::dot(t.propToSpin->Rotation(), engine::kQuatIdentity)) > 1.0f - 1e-6f)
            righted = true;
    }
    EXPECT_TRUE(righted);
    EXPECT_FALSE(t.weaponSpining);
}

TEST_F(ThrowingActionTest, TheThrowStateThrowsOncePerPassAndNotWhenLeftEarly) {
    ThrowingAction& t = Thrower("AxeThrower");
    ASSERT_TRUE(Anim(*ai).SetTrigger(ai->farAttackTrigger));
    // A third of a second is enough to enter the state but ends before the frame at which the
    // weapon is released.
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(StateOf(*ai), "Throw");
    Anim(*ai).SetTrigger("Damage");
    Step(1.0);
    EXPECT_FALSE(t.weaponSpining) << "left before the release: no throw";
    Anim(*ai).SetTrigger(ai->farAttackTrigger);
    bool thrown = false;
    for (int i = 0; i < 90; ++i) {
        Frame();
        thrown = thrown || t.weaponSpining;
    }
    EXPECT_TRUE(thrown) << "entered again, the hook is armed again";
}

// The thrower waits while weaponSpining is true, so a flight that loses its weapon still has to
// clear the flag. The component t sits on the enemy and stays valid, but propToSpin must not be
// used after this.
TEST_F(ThrowingActionTest, AWeaponDestroyedInFlightLeavesItsThrowerFreeToActAgain) {
    ThrowingAction& t = Thrower("AxeThrower");
    t.SpinWeapon();
    Step(0.3);
    world.Destroy(t.propToSpin->Owner());
    Frame();
    EXPECT_FALSE(t.weaponSpining);
    EXPECT_FALSE(t.weaponCollider) << "the collider went with it";
}

TEST_F(ThrowingActionTest, AnEnemyWaitsWhileItsWeaponIsOut) {
    ThrowingAction& t = Thrower("AxeThrower");
    ai->SetEnabled(true);
    player->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});  // at its side: a deciding enemy turns
    const engine::Quat facing = ai->GetTransform().Rotation();
    t.SpinWeapon();
    Step(0.5);
    EXPECT_NEAR(std::abs(glm::dot(ai->GetTransform().Rotation(), facing)), 1.0f, 1e-6f);
    Step(1.5);
    // The dot product is the cosine of half the angle turned, so a value below 0.999 means a turn
    // of more than about 5 degrees.
    EXPECT_LT(std::abs(glm::dot(ai->GetTransform().Rotation(), facing)), 0.999f) << "caught, it turns again";
}

}  // namespace
}  // namespace game::test
