/*
 * Checks the hero's two lightning skills, the chain and the fall, from the charge a press spends
 * to the clearing away of what the strike made. A press starts a cast, a strike event settles it,
 * and a delayed stop later removes the chains, while the bolts destroy themselves after a time of
 * their own. The first fixture calls the strike events by hand, which isolates the rules for
 * charges, targets and effects. The second runs the shipped hero frame by frame, so that hits,
 * death and further presses can fall anywhere within a cast.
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
    // Counts whole-string matches, so a cue logged with another number than the expected 0.500000
    // counts as none.
    long Cues(const std::string& cue) const {
        return std::count(host->calls.begin(), host->calls.end(), cue);
    }
    // A press with a charge to spend, whose strike event the test then calls.
    void PressChain() {
        // The charge is set anew on each press, so a test may press repeatedly without running
        // out. The cast then stays under way until the test calls a strike event.
        save.Data().lightning = 1;
        hero->LightningAttack();
    }
    void PressFall() {
        save.Data().thunder = 1;
        hero->LightningAirAttack();
    }
};

TEST_F(LightningSkillsTest, ASkillSpendsOneChargeAndSavesButNeverGoesBelowZero) {
    struct Case {
        int charges;
        int left;
    };
    for (const Case& c : {Case{4, 3}, Case{1, 0}, Case{0, 0}}) {
        save.Data().lightning = c.charges;
        save.Data().thunder = c.charges;
        save.Data().coins = 7;
        hero->LightningAttack();
        // Saved() is compared, not Data(), so a charge taken in memory but not written to the save
        // would fail here.
        EXPECT_EQ(save.Saved().lightning, c.left) << c.charges;
        EXPECT_EQ(animator->GetBool("Lightning"), c.charges > 0) << "no animation without a charge";
        // Without this the chain would still be under way, and the fall pressed next would spend
        // nothing.
        hero->PlayLightningHitEffect(1);  // the strike ends the cast
        hero->LightningAirAttack();
        EXPECT_EQ(save.Saved().thunder, c.left) << c.charges;
        hero->PlayLightningAirEffect();
        // No time passes in this loop, so the delayed stop cannot clear the flag. Left set by the
        // case with one charge, it would make the case with none look like a cast.
        animator->SetBool("Lightning", false);
    }
}

TEST_F(LightningSkillsTest, TheSweepCastsSeventyOneRaysAndLeavesAGapBehind) {
    // The sweep adds the forward ray to the number set and leaves the sum in the field: 70 becomes
    // 71 here, and 0 becomes 1 in the next test.
    hero->sphereRay = 70;
    Enemy("Front", 0.0f, 5.0f);
    Enemy("Side", 90.0f, 5.0f);
    Enemy("Back", 170.0f, 9.0f);
    // At the same 9 m as Back but 10 degrees further round, this one stands in the gap and must be
    // missing from the result.
    Enemy("Behind", 180.0f, 9.0f);
    Step(kStep);
    const auto found = hero->GetEnemies360();
    EXPECT_EQ(hero->sphereRay, 71);
    EXPECT_EQ(hero->SweepLines().segments.size(), 71u);
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const engine::SceneObject* f : found) names.push_back(f->Name());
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
    PressChain();
    hero->PlayLightningHitEffect(1);
    ASSERT_EQ(Chains(), 6u);
    const auto& ends = hero->linesRoot->Children();
    // Each child of linesRoot is the far end of one chain, in the order the chains were made.
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const engine::Vec3 at = ends[i]->Position();
        EXPECT_EQ(ends[i]->Owner().Name(), "target" + std::to_string(i));
        EXPECT_NEAR(glm::length(engine::Vec2{at.x, at.z}), hero->defautLength, 1e-3f);
        EXPECT_NEAR(at.y, hero->GetTransform().Position().y + 1.7f, 1e-3f);
        const float yaw = glm::degrees(std::atan2(at.x, at.z));
        // The chains stand 60 degrees apart. atan2 answers from -180 to 180, so chain 4, expected
        // at 240, reads -120; DeltaAngle takes the difference round the circle and gives 0.
        EXPECT_NEAR(engine::DeltaAngle(yaw, 60.0f * static_cast<float>(i)), 0.0f, 0.01f);
        EXPECT_EQ(ends[i]->Children().size(), 2u) << "its hit effect and its line";
    }
    EXPECT_TRUE(struck.empty());
    // One cue for the whole strike, not one for each of the six chains.
    EXPECT_EQ(Cues("chain 0.500000"), 1);
    EXPECT_TRUE(hero->psLightningHit_0->Owner().ActiveSelf());
    // The stop is due attackTime after the strike; the extra step carries the clock past it.
    Step(hero->attackTime + kStep);
    EXPECT_EQ(Chains(), 0u);
    EXPECT_FALSE(animator->GetBool("Lightning"));
    EXPECT_FALSE(hero->psLightningHit_0->Owner().ActiveSelf());
}

TEST_F(LightningSkillsTest, TheChainStrikesEachEnemyOnceAndDrawsALineToItsHead) {
    engine::SceneObject& near = Enemy("Near", 30.0f, 4.0f);
    Enemy("Far", -120.0f, 8.0f);
    // The last argument makes an object that the sweep can find but that is no enemy. The chain
    // passes over it, whereas the fall ends at such an object.
    Enemy("Rock", 60.0f, 4.0f, false);
    Step(kStep);
    PressChain();
    hero->PlayLightningHitEffect(1);
    EXPECT_EQ(struck, (std::vector<std::string>{"Near", "Far"}));
    ASSERT_EQ(Chains(), 2u) << "the rock gets no chain";
    // Near is struck first, so its chain is the first child; the chain ends 2 units above the
    // enemy's position.
    const engine::Transform& end = *hero->linesRoot->Children()[0];
    EXPECT_NEAR(glm::length(end.Position() - (near.GetTransform().Position() + engine::Vec3{0, 2, 0})), 0.0f,
                1e-4f);
    EXPECT_EQ(Cues("chain 0.500000"), 1);
}

TEST_F(LightningSkillsTest, AStrikeEventStrikesOnlyForACastUnderWayOfItsKind) {
    Enemy("Near", 30.0f, 4.0f);
    Step(kStep);
    // No press has come yet, so neither event may do anything.
    hero->PlayLightningHitEffect(1);
    hero->PlayLightningAirEffect();
    PressChain();
    // A chain is now under way, but the argument 0 does not strike and the air event belongs to
    // the fall. Neither may use up the cast, since the call with 1 further down must still strike.
    hero->PlayLightningHitEffect(0);
    hero->PlayLightningAirEffect();
    EXPECT_EQ(Chains(), 0u);
    EXPECT_EQ(LiveCopies("HeroBolt"), 0u);
    EXPECT_TRUE(struck.empty());
    EXPECT_TRUE(host->calls.empty());
    hero->PlayLightningHitEffect(1);
    hero->PlayLightningHitEffect(1);
    EXPECT_EQ(struck, std::vector<std::string>{"Near"}) << "one strike settles the cast";
}

TEST_F(LightningSkillsTest, TwoStrikesInARowAreEndedByTheFirstStop) {
    PressChain();
    hero->PlayLightningHitEffect(1);
    Step(0.5);
    PressChain();
    hero->PlayLightningHitEffect(1);
    // Two strikes without an enemy, six chains each.
    EXPECT_EQ(Chains(), 12u);
    // The first strike is already 0.5 s old, so this wait ends one step after its stop and well
    // before the stop of the second, due 0.5 s later.
    Step(hero->attackTime - 0.5 + kStep);
    EXPECT_EQ(Chains(), 0u) << "the first stop removes the chains of both";
}

TEST_F(LightningSkillsTest, WithNoEnemyNearFiveBoltsFallInARingAndDestroyThemselves) {
    PressFall();
    hero->PlayLightningAirEffect();
    EXPECT_EQ(LiveCopies("RingBolt"), 5u);
    EXPECT_EQ(LiveCopies("HeroBolt"), 1u);
    EXPECT_EQ(LiveCopies("Bolt"), 0u);
    // The bolts are roots of the world, not children of the hero, so they are picked out by name
    // among all roots.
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
    PressFall();
    hero->PlayLightningAirEffect();
    // The expected order follows the angle from straight ahead: 0, then 40, then 90 degrees.
    EXPECT_EQ(struck, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(LiveCopies("Bolt"), 3u);
    EXPECT_EQ(Cues("fall 0.500000"), 1);
}

TEST_F(LightningSkillsTest, AFoundObjectThatIsNoEnemyEndsTheFall) {
    Enemy("A", 0.0f, 4.0f);
    Enemy("Rock", -40.0f, 6.0f, false);
    Enemy("C", 90.0f, 5.0f);
    Step(kStep);
    PressFall();
    hero->PlayLightningAirEffect();
    EXPECT_EQ(struck, std::vector<std::string>{"A"});
    // The fall makes a bolt before it finds that the target is no enemy, then stops: A and the
    // rock have bolts, while C gets neither bolt nor strike. The cue is left out too, but the
    // hero's own bolt is there.
    EXPECT_EQ(LiveCopies("Bolt"), 2u) << "the rock still gets its bolt";
    EXPECT_EQ(Cues("fall 0.500000"), 0);
    EXPECT_EQ(LiveCopies("HeroBolt"), 1u);
}

// ---- the shipped hero: its controller decides when a cast is cut short

class ShippedHeroLightningTest : public ::testing::Test, public testing::HeroSkillWorld {
protected:
    static constexpr Skill kSkills[] = {Skill::Chain, Skill::Fall};
    static const char* Name(Skill skill) { return skill == Skill::Chain ? "chain" : "fall"; }
    static Skill Other(Skill skill) { return skill == Skill::Chain ? Skill::Fall : Skill::Chain; }

    // Steps until the hero is free again: recovered, back in Idle, every stop run.
    void Settle() {
        Step(3.0);
        // The hit test takes health below 3 as the sign that the arrow has landed, so each round
        // has to begin with exactly 3.
        hero->health = 3;
    }
};

// Frame by frame, a hit from the press to well after the strike: the strike comes before the
// hit and the charge stays spent, or the hit calls the cast off and the charge comes back.
// Never a strike after the hit, never a second one.
TEST_F(ShippedHeroLightningTest, AHitAtAnyMomentOfACastLeavesOneStrikeForEachChargeSpent) {
    for (Skill skill : kSkills) {
        for (int hitFrame = 0; hitFrame <= 150; hitFrame += 2) {
            // The counts run on from round to round, so each round compares with what stood before
            // its press.
            const long strikesBefore = Strikes(skill);
            const int spentBefore = Spent(skill);
            Press(skill);
            ASSERT_EQ(Spent(skill), spentBefore + 1) << Name(skill) << ": a hero at rest casts";
            int struckAt = -1;
            int hurtAt = -1;
            // Going on for 150 frames after the hit gives a late or second strike time to show
            // itself.
            for (int frame = 0; frame <= hitFrame + 150; ++frame) {
                // The hit is launched before the tick, and the frame in which health drops is
                // recorded separately, because the arrow may need some frames to land.
                if (frame == hitFrame) Hit();
                world.Tick(kStep);
                if (struckAt < 0 && Strikes(skill) > strikesBefore) struckAt = frame;
                if (hurtAt < 0 && hero->health < 3) hurtAt = frame;
            }
            ASSERT_GE(hurtAt, 0) << "the arrow lands";
            const long strikes = Strikes(skill) - strikesBefore;
            const int spent = Spent(skill) - spentBefore;
            const std::string at = std::string(Name(skill)) + ", hit in frame " + std::to_string(hitFrame);
            EXPECT_EQ(strikes, spent) << at;
            // A strike in frame 40 with the wound in frame 41 counts as 1. If the wound comes
            // first, or in the same frame, no strike is expected.
            EXPECT_EQ(strikes, struckAt >= 0 && struckAt < hurtAt ? 1 : 0)
                << at << ", struck in frame " << struckAt;
            Settle();
            EXPECT_TRUE(animator->CurrentState().IsName("Idle"))
                << at << ": " << animator->CurrentState().name;
        }
    }
}

// A second press while a cast is under way, whatever the controller shows at that moment: the
// blend into the skill, the stagger the press waits out, or the blend into the other skill.
TEST_F(ShippedHeroLightningTest, APressWhileACastIsUnderWaySpendsNothing) {
    struct Case {
        const char* name;
        bool hitFirst;    // the first press comes in the stagger of a hit
        double gap;       // s between the two presses
        bool otherSkill;  // the second press asks for the other skill
    };
    const Case cases[] = {
        {"two presses two frames apart", false, 2 * kStep, false},
        {"two presses in the stagger", true, 0.1, false},
        {"the other skill two frames later", false, 2 * kStep, true},
        {"the other skill in the stagger", true, 0.1, true},
    };
    for (Skill skill : kSkills) {
        for (const Case& c : cases) {
            const std::string at = std::string(Name(skill)) + ": " + c.name;
            const Skill second = c.otherSkill ? Other(skill) : skill;
            // Both skills are summed, so a second press that wrongly started the other skill would
            // show up as 2 instead of 1.
            const int spentBefore = Spent(skill) + Spent(Other(skill));
            const long strikesBefore = Strikes(skill) + Strikes(Other(skill));
            if (c.hitFirst) {
                Hit();
                // Three frames let the hit land and bring the controller into the stagger, which
                // the next line makes sure of before the press.
                Step(3 * kStep);
                ASSERT_TRUE(animator->CurrentState().IsTag("Damage")) << at;
            }
            Press(skill);
            Step(c.gap);
            Press(second);
            Step(2.0);
            EXPECT_EQ(Spent(skill) + Spent(Other(skill)) - spentBefore, 1) << at;
            EXPECT_EQ(Strikes(skill) + Strikes(Other(skill)) - strikesBefore, 1) << at;
            Settle();
        }
    }
}

TEST_F(ShippedHeroLightningTest, ADeadHeroSpendsNothingAndTheLastLifeLostMidCastGivesTheChargeBack) {
    for (Skill skill : kSkills) {
        // With one life left, the hit below kills the hero instead of staggering him.
        hero->health = 1;
        Press(skill);
        Step(0.3);  // into the skill's state, before its strike
        Hit();
        Step(2 * kStep);
        ASSERT_TRUE(hero->dead) << Name(skill);
        EXPECT_EQ(Spent(skill), 0) << Name(skill) << ": the fallen cast's charge is back";
        // Both skills are pressed while he lies dead; neither press may spend a charge or be kept
        // and carried out after the revival.
        Press(skill);
        Press(Other(skill));
        Step(3.0);
        EXPECT_EQ(Spent(skill) + Spent(Other(skill)), 0) << Name(skill);
        hero->Revival();
        Step(4.0);  // up again and out of the revival's protection
        EXPECT_EQ(Strikes(skill) + Strikes(Other(skill)), 0)
            << Name(skill) << ": nothing strikes after the revival";
        EXPECT_TRUE(animator->CurrentState().IsName("Idle")) << animator->CurrentState().name;
        Press(skill);
        Step(2.0);
        EXPECT_EQ(Strikes(skill), 1) << Name(skill) << ": the revived hero casts again";
        EXPECT_EQ(Spent(skill), 1) << Name(skill);
        Settle();
        // The checks above use whole counts, not differences, so the log and the charges must be
        // put back before the other skill's round.
        host->calls.clear();
        Refill();
    }
}

// A hit after the strike ends the chain's state early; its delayed stop still comes, and may
// come while the next chain waits for its strike.
TEST_F(ShippedHeroLightningTest, TheStopOfAChainCutShortDoesNotEndTheNextChainBeforeItsStrike) {
    Press(Skill::Chain);
    double struck = 0.0;
    // The limit of 2 s ends the loop if no strike ever comes; the assertion after it then reports
    // the failure.
    while (Strikes(Skill::Chain) == 0 && struck < 2.0) {
        Step(kStep);
        struck += kStep;
    }
    ASSERT_EQ(Strikes(Skill::Chain), 1);
    Step(1.0);
    Hit();
    Step(0.8);  // the stagger is over
    ASSERT_FALSE(animator->CurrentState().IsTag("Damage")) << animator->CurrentState().name;
    Press(Skill::Chain);
    // Counted from the first strike, the hit comes at 1.0 s, the second press at 1.8 s and this
    // check at 3.3 s.
    Step(1.5);  // the first chain's stop comes in between
    EXPECT_EQ(Strikes(Skill::Chain), 2);
    EXPECT_EQ(Spent(Skill::Chain), 2);
    Step(2.5);
    EXPECT_TRUE(animator->CurrentState().IsName("Idle")) << animator->CurrentState().name;
}

}  // namespace
}  // namespace game
