/*
 * Tests the two lightning skills, from spending a charge to the effects and strikes.
 * LightningAttack and LightningAirAttack take the charge and start the animation; the effect
 * methods, called here directly in place of animation events, do the work. Both effects take their
 * victims from the 360 degree sweep and fall back to a fixed pattern when it finds none. Chains
 * are children of linesRoot and are removed by a timed stop, while bolts are separate copies in
 * the world that expire by themselves.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "tests/game/player/SkillWorld.h"

namespace game {
namespace {

class LightningSkillsTest : public ::testing::Test, public testing::SkillWorld {
protected:
    void SetUp() override { Step(0.1); }
    long Cues(const std::string& cue) const {
        // Compares the whole text, cue name and number together, so a changed number counts as a
        // missing cue.
        return std::count(host->calls.begin(), host->calls.end(), cue);
    }
};

TEST_F(LightningSkillsTest, ASkillSpendsOneChargeAndSavesButNeverGoesBelowZero) {
    struct Case {
        int charges;
        int left;
    };
    // With 0 charges both counters must stay at 0 and not go to -1.
    for (const Case& c : {Case{4, 3}, Case{1, 0}, Case{0, 0}}) {
        save.Data().lightning = c.charges;
        save.Data().thunder = c.charges;
        save.Data().coins = 7;
        hero->LightningAttack();
        hero->LightningAirAttack();
        EXPECT_EQ(save.Saved().lightning, c.left) << c.charges;
        EXPECT_EQ(save.Saved().thunder, c.left) << c.charges;
        EXPECT_EQ(animator->GetBool("Lightning"), c.charges > 0) << "no animation without a charge";
        // Cleared by hand, or the case with 0 charges would see the flag left by the case before
        // it.
        animator->SetBool("Lightning", false);
    }
}

TEST_F(LightningSkillsTest, TheSweepCastsSeventyOneRaysAndLeavesAGapBehind) {
    // An even count is raised to the next odd one, 70 to 71, so that a forward ray is left over
    // beside the left and right pairs.
    hero->sphereRay = 70;
    Enemy("Front", 0.0f, 5.0f);
    Enemy("Side", 90.0f, 5.0f);
    Enemy("Back", 170.0f, 9.0f);
    Enemy("Behind", 180.0f, 9.0f);
    Step(kStep);
    const auto found = hero->GetEnemies360();
    EXPECT_EQ(hero->sphereRay, 71);
    EXPECT_EQ(hero->SweepLines().segments.size(), 71u);
    std::vector<std::string> names;
    for (const engine::SceneObject* f : found) names.push_back(f->Name());
    // The body at 170 degrees is still met, the one at 180 stands in the gap. Neighbouring rays
    // can meet the same body, but it is listed once.
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Side", "Back"})) << "each once, in the order found";
}

TEST_F(LightningSkillsTest, ASweepOfZeroRaysIsTheForwardRayOnly) {
    hero->sphereRay = 0;
    Enemy("Side", 90.0f, 5.0f);
    Step(kStep);
    EXPECT_TRUE(hero->GetEnemies360().empty());
    EXPECT_EQ(hero->sphereRay, 1);
}

TEST_F(LightningSkillsTest, WithNoEnemyNearSixChainsFanIntoEmptyAirUntilTheStop) {
    save.Data().lightning = 1;
    hero->LightningAttack();
    hero->PlayLightningHitEffect(1);
    ASSERT_EQ(Chains(), 6u);
    const auto& ends = hero->linesRoot->Children();
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const engine::Vec3 at = ends[i]->Position();
        EXPECT_EQ(ends[i]->Owner().Name(), "target" + std::to_string(i));
        // Measured from the world origin, which is where the hero stands in this test.
        EXPECT_NEAR(glm::length(engine::Vec2{at.x, at.z}), hero->defautLength, 1e-3f);
        EXPECT_NEAR(at.y, hero->GetTransform().Position().y + 1.7f, 1e-3f);
        const float yaw = glm::degrees(std::atan2(at.x, at.z));
        // atan2 gives angles from -180 to 180, while the expected ones run to 300. DeltaAngle
        // makes them comparable: for i = 4, -120 and 240 differ by 0.
        EXPECT_NEAR(engine::DeltaAngle(yaw, 60.0f * static_cast<float>(i)), 0.0f, 0.01f);
        EXPECT_EQ(ends[i]->Children().size(), 2u) << "its hit effect and its line";
    }
    EXPECT_TRUE(struck.empty());
    EXPECT_EQ(Cues("chain 0.500000"), 1);
    EXPECT_TRUE(hero->psLightningHit_0->Owner().ActiveSelf());
    // One step more than attackTime, so the stop is due whichever way the frame times round.
    Step(hero->attackTime + kStep);
    EXPECT_EQ(Chains(), 0u);
    EXPECT_FALSE(animator->GetBool("Lightning"));
    EXPECT_FALSE(hero->psLightningHit_0->Owner().ActiveSelf());
}

TEST_F(LightningSkillsTest, TheChainStrikesEachEnemyOnceAndDrawsALineToItsHead) {
    engine::SceneObject& near = Enemy("Near", 30.0f, 4.0f);
    Enemy("Far", -120.0f, 8.0f);
    // The last argument makes it a body that is no enemy: the sweep can meet it, but the chain has
    // to pass over it.
    Enemy("Rock", 60.0f, 4.0f, false);
    Step(kStep);
    hero->PlayLightningHitEffect(1);
    EXPECT_EQ(struck, (std::vector<std::string>{"Near", "Far"}));
    ASSERT_EQ(Chains(), 2u) << "the rock gets no chain";
    const engine::Transform& end = *hero->linesRoot->Children()[0];
    // The chain ends 2 m above the enemy's position, at its head, and not at its feet.
    EXPECT_NEAR(glm::length(end.Position() - (near.GetTransform().Position() + engine::Vec3{0, 2, 0})), 0.0f,
                1e-4f);
    EXPECT_EQ(Cues("chain 0.500000"), 1);
}

TEST_F(LightningSkillsTest, AnEventOtherThanOneDoesNothing) {
    hero->PlayLightningHitEffect(0);
    EXPECT_EQ(Chains(), 0u);
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(LightningSkillsTest, TwoStrikesInARowAreEndedByTheFirstStop) {
    hero->PlayLightningHitEffect(1);
    Step(0.5);
    hero->PlayLightningHitEffect(1);
    // The second strike adds its 6 chains to the 6 still standing.
    EXPECT_EQ(Chains(), 12u);
    // 0.5 s have passed since the first strike, so this reaches the first stop but not the second.
    Step(hero->attackTime - 0.5 + kStep);
    EXPECT_EQ(Chains(), 0u) << "the first stop removes the chains of both";
}

TEST_F(LightningSkillsTest, WithNoEnemyNearFiveBoltsFallInARingAndDestroyThemselves) {
    hero->PlayLightningAirEffect();
    EXPECT_EQ(LiveCopies("RingBolt"), 5u);
    EXPECT_EQ(LiveCopies("HeroBolt"), 1u);
    EXPECT_EQ(LiveCopies("Bolt"), 0u);
    // The ring bolts have no parent, so they are looked for among the roots of the world.
    for (engine::SceneObject* root : world.Roots()) {
        if (root->Name() != "RingBolt") continue;
        const engine::Vec3 at = root->GetTransform().Position();
        EXPECT_NEAR(glm::length(engine::Vec2{at.x, at.z}), hero->distanceFromPlayer, 1e-3f);
    }
    EXPECT_EQ(Cues("fall 0.500000"), 1);
    Step(hero->timeDestroy + kStep);
    EXPECT_EQ(LiveCopies("RingBolt") + LiveCopies("HeroBolt"), 0u);
}

TEST_F(LightningSkillsTest, TheFallStrikesEveryEnemyInSweepOrder) {
    Enemy("A", 0.0f, 4.0f);
    Enemy("B", -40.0f, 6.0f);
    Enemy("C", 90.0f, 5.0f);
    Step(kStep);
    hero->PlayLightningAirEffect();
    // The sweep works outwards from the facing on both sides, so -40 degrees comes before 90
    // although C is nearer than B.
    EXPECT_EQ(struck, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(LiveCopies("Bolt"), 3u);
    EXPECT_EQ(Cues("fall 0.500000"), 1);
}

TEST_F(LightningSkillsTest, AFoundObjectThatIsNoEnemyEndsTheFall) {
    Enemy("A", 0.0f, 4.0f);
    Enemy("Rock", -40.0f, 6.0f, false);
    Enemy("C", 90.0f, 5.0f);
    Step(kStep);
    // The sweep gives A, Rock, C. A is struck, the rock gets a bolt and ends the loop, so C gets
    // neither a bolt nor a strike and the closing cue is left out.
    hero->PlayLightningAirEffect();
    EXPECT_EQ(struck, std::vector<std::string>{"A"});
    EXPECT_EQ(LiveCopies("Bolt"), 2u) << "the rock still gets its bolt";
    EXPECT_EQ(Cues("fall 0.500000"), 0);
    EXPECT_EQ(LiveCopies("HeroBolt"), 1u);
}

}  // namespace
}  // namespace game
