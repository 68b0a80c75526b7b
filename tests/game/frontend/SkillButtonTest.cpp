/*
 * Presses the battle's skill keys and compares what the matching button shows with what the hero
 * did. The keys pair up as b with Slam, space with Throw, v with Storm and n with Chain. A refused
 * press is checked from both sides: the button shakes, and the hero's triggers, charges or hammer
 * stay as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/SkillButton.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

// The battle's on-screen skill buttons over the shipped hero: they dim while the hero would
// refuse them and shake when pressed then, and the hero's rules stay as they were.
class SkillButtonTest : public testing::PanelsFixture {
protected:
    // The base class has to set up first, since StartLevel runs on what it prepares. The half
    // second lets the hero reach the standing state that the tests begin from.
    void SetUp() override {
        PanelsFixture::SetUp();
        StartLevel(0);
        Seconds(0.5);
    }
    SkillButton& Button(const char* name) {
        return *world.Find(std::string("TouchControls/") + name)->GetComponent<SkillButton>();
    }
    // Reads the drawn alpha, with 0.5 as the line between dim and lit, so it follows the picture
    // and not the rule behind it.
    bool Dimmed(const char* name) { return Button(name).image->color.a < 0.5f; }
    // Press and release each get a frame, so tapping the same key again counts as a new press.
    void Tap(const char* key) {
        auto& input = world.GetService<engine::InputSystem>();
        input.Press(key);
        world.Tick(kStep);
        input.Release(key);
        world.Tick(kStep);
    }
    std::string HeroState() {
        const engine::Animator& animator = *control->player->animator;
        return std::string(animator.CurrentState().tag);
    }
};

TEST_F(SkillButtonTest, EverySkillIsLitWhileTheHeroStandsReady) {
    for (const char* name : {"Slam", "Throw", "Storm", "Chain"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Button(name).CanAct());
        EXPECT_FALSE(Dimmed(name));
    }
}

TEST_F(SkillButtonTest, DuringTheComboTheSkillsDimAndARefusedSlamShakesItsButton) {
    PlayerController& hero = *control->player;
    hero.StartFire();
    // The attack state does not begin at once. The wait ends after 30 frames at the latest, and
    // the assertion below then names the state reached.
    for (int i = 0; i < 30 && HeroState() != "StandAttack"; ++i) world.Tick(kStep);
    ASSERT_EQ(HeroState(), "StandAttack");
    for (const char* name : {"Slam", "Throw", "Storm", "Chain"}) EXPECT_TRUE(Dimmed(name)) << name;
    // Storm is paid from the thunder stock, so an unchanged number after the refused press shows
    // that nothing was cast.
    const int thunder = save.Data().thunder;
    Tap("<Keyboard>/b");
    EXPECT_TRUE(Button("Slam").Shaking());
    EXPECT_FALSE(Button("Throw").Shaking()) << "only the button pressed";
    EXPECT_FALSE(control->player->animator->IsTriggerSet("HitGround")) << "the hero refused it as before";
    Tap("<Keyboard>/v");
    EXPECT_TRUE(Button("Storm").Shaking());
    EXPECT_EQ(save.Data().thunder, thunder) << "no charge spent";
    // Firing goes on until it is cancelled. The two seconds cover both the end of the combo and
    // the rest of the shake.
    hero.CancelFire();
    Seconds(2.0);
    EXPECT_FALSE(Button("Slam").Shaking()) << "the shake dies away";
    EXPECT_FALSE(Dimmed("Slam"));
}

TEST_F(SkillButtonTest, ALightningSkillWithNoChargeLeftDimsAndShakesWhenPressed) {
    // Emptied after the level has started, so the button has to follow the live stock. Storm draws
    // on thunder and stays lit.
    save.Data().lightning = 0;
    Seconds(0.1);
    EXPECT_TRUE(Dimmed("Chain"));
    EXPECT_FALSE(Dimmed("Storm"));
    Tap("<Keyboard>/n");
    EXPECT_TRUE(Button("Chain").Shaking());
    EXPECT_FALSE(control->player->animator->GetBool("Lightning"));
    save.Data().lightning = 2;  // bought in the pause shop
    Seconds(0.5);
    EXPECT_FALSE(Dimmed("Chain"));
    // The same key with charges in stock: the hero takes it, and 2 - 1 = 1 remains.
    Tap("<Keyboard>/n");
    EXPECT_FALSE(Button("Chain").Shaking()) << "a press the hero takes does not shake";
    EXPECT_EQ(save.Data().lightning, 1);
}

TEST_F(SkillButtonTest, TheThrowDimsWhileTheHammerFliesAndASecondThrowThenShakes) {
    PlayerController& hero = *control->player;
    Tap("<Keyboard>/space");
    // The hammer leaves the hand some time after the press, so the test waits for the flight
    // itself, for 180 frames at most.
    for (int i = 0; i < 180 && !hero.hammerSpinning; ++i) world.Tick(kStep);
    ASSERT_TRUE(hero.hammerSpinning);
    EXPECT_TRUE(Dimmed("Throw"));
    Tap("<Keyboard>/space");
    EXPECT_TRUE(Button("Throw").Shaking());
    for (int i = 0; i < 600 && hero.hammerSpinning; ++i) world.Tick(kStep);
    ASSERT_FALSE(hero.hammerSpinning) << "the hammer came back";
    // Long enough for a remembered press to send the hammer off again, which the next check would
    // see.
    Seconds(1.5);
    EXPECT_FALSE(hero.hammerSpinning) << "the refused press threw nothing later";
    EXPECT_FALSE(Dimmed("Throw"));
}

}  // namespace
}  // namespace game
