#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/ads/LocalAdsClient.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/GameControl.h"
#include "game/frontend/MenuItemUI.h"
#include "game/frontend/UIControl.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

// Keys and pad buttons pressed for a frame and let go in the next, as a player taps them.
void Tap(engine::World& world, const char* control) {
    auto& input = world.GetService<engine::InputSystem>();
    // A tap costs two frames, which counts wherever a test measures a delay.
    input.Press(control);
    world.Tick(1.0 / 60.0);
    input.Release(control);
    world.Tick(1.0 / 60.0);
}

// The path of the button the focus shows on ("" while hidden), up to the scene's root.
std::string FocusedPath(engine::World& world) {
    auto& ui = world.GetService<engine::UiSystem>();
    const engine::UiButton* focused = ui.Navigator().Focused(ui);
    if (focused == nullptr) return "";
    std::string path = focused->Owner().Name();
    // Names are put in front while climbing, so a focused "Post" button becomes "Menu/Links/Post".
    for (const engine::SceneObject* at = focused->Owner().Parent(); at != nullptr; at = at->Parent())
        path = at->Name() + "/" + path;
    return path;
}

class MenuKeysTest : public test::FlowFixture {
protected:
    // Gives the title for a level row and the path for any other button, so one helper serves the
    // whole menu. With no focus the result is the empty string.
    std::string FocusedRow() {
        auto& ui = world.GetService<engine::UiSystem>();
        const engine::UiButton* focused = ui.Navigator().Focused(ui);
        const auto* row = focused == nullptr ? nullptr : focused->Owner().GetComponent<MenuItemUI>();
        return row == nullptr ? FocusedPath(world) : row->title->text;
    }
};

TEST_F(MenuKeysTest, AfterTheFirstWinTheArrowsAndEnterStartTheSecondLevel) {
    Unlock(2);  // level 0 won: keys 0 and 1
    Open("Menu");
    Step(0.3);  // the moment in which a new screen takes no press
    EXPECT_EQ(FocusedRow(), "") << "no focus before a key";
    Tap(world, "<Keyboard>/rightArrow");
    EXPECT_EQ(FocusedRow(), "Level 1");
    Tap(world, "<Keyboard>/rightArrow");
    EXPECT_EQ(FocusedRow(), "Level 2");
    world.GetService<engine::InputSystem>().Press("<Keyboard>/enter");
    world.Tick(kStep);
    Step(0.2);
    EXPECT_EQ(world.CurrentScene(), "Menu") << "the loading screen comes a quarter second after the click";
    world.GetService<engine::InputSystem>().Release("<Keyboard>/enter");
    Step(0.1);
    EXPECT_EQ(world.CurrentScene(), "Loading");
    Step(2.5);  // the loading screen's hold
    EXPECT_EQ(world.CurrentScene(), "Level");
    EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, 1);
}

TEST_F(MenuKeysTest, TheLinksLieBelowTheLevelsAndEscapeLeavesTheMoreGamesScreen) {
    Open("Menu");
    Step(0.3);
    Tap(world, "<Gamepad>/dpad/down");
    ASSERT_EQ(FocusedRow(), "Level 1");
    // A new save opens one level only, so from there the focus has to jump past every locked row
    // to the links.
    Tap(world, "<Gamepad>/dpad/down");
    EXPECT_EQ(FocusedRow(), "Menu/Links/Post") << "the locked rows below are passed over";
    for (int i = 0; i < 5; ++i) Tap(world, "<Keyboard>/rightArrow");
    ASSERT_EQ(FocusedRow(), "Menu/Links/MoreGames");
    Tap(world, "<Keyboard>/enter");
    ASSERT_TRUE(world.Find("Menu/MoreGames")->ActiveInHierarchy());
    // Searching backwards from position 0 makes this a test for a prefix, since the name of the
    // row itself does not matter.
    EXPECT_EQ(FocusedRow().rfind("Menu/MoreGames/Panel/List/", 0), 0u)
        << "the list's first game, not " << FocusedRow();
    Step(0.3);
    Tap(world, "<Keyboard>/escape");
    EXPECT_FALSE(world.Find("Menu/MoreGames")->ActiveInHierarchy());
    // Closing the screen must bring the focus back to the button that opened it, which lets the
    // pad press it again below.
    EXPECT_EQ(FocusedRow(), "Menu/Links/MoreGames") << "the menu's focus is where it was";
    Step(0.3);
    Tap(world, "<Gamepad>/buttonSouth");
    ASSERT_TRUE(world.Find("Menu/MoreGames")->ActiveInHierarchy());
    Step(0.3);
    Tap(world, "<Gamepad>/buttonEast");
    EXPECT_FALSE(world.Find("Menu/MoreGames")->ActiveInHierarchy()) << "the pad's east button is back too";
}

class PanelKeysTest : public testing::PanelsFixture {};

TEST_F(PanelKeysTest, ThePadReachesAndPressesTheShopsPlayButton) {
    engine::NetworkReachability::SetOverride(false);  // no advertisement comes before the shop
    StartLevel();
    // The loop below strikes until the hero is dead, so the test does not depend on how much
    // health a hero starts with.
    PlayerController& hero = *control->player;
    while (!hero.dead) hero.HealthStatus();
    control->ShowShopUI();
    Seconds(0.3);
    Tap(world, "<Gamepad>/dpad/up");
    EXPECT_EQ(FocusedPath(world), "BattleUI/Shop/Panel/Play") << "the shop starts on its play button";
    // Leaving the button and coming back shows that the pad can reach it, not just that it is the
    // starting point.
    Tap(world, "<Gamepad>/dpad/left");
    EXPECT_NE(FocusedPath(world), "BattleUI/Shop/Panel/Play");
    Tap(world, "<Gamepad>/dpad/right");
    Tap(world, "<Gamepad>/buttonSouth");
    EXPECT_EQ(loaded, "Loading") << "after a loss the same level again";
}

TEST_F(PanelKeysTest, EnterOnThePausePanelResumesWithoutAnAttackAndEscapeClosesItForGood) {
    StartLevel();
    auto& input = world.GetService<engine::InputSystem>();
    PlayerController& hero = *control->player;
    // Both keys run in the same battle, so the second round also proves that the first one left
    // the pause panel fit to be opened again.
    for (const char* close : {"<Keyboard>/enter", "<Keyboard>/escape"}) {
        SCOPED_TRACE(close);
        Tap(world, "<Keyboard>/escape");
        ASSERT_TRUE(Shown(hub->pauseUI));
        Seconds(0.3);
        // The battle's keys do not show the focus; on the next panel it shows at once.
        if (std::string(close) == "<Keyboard>/enter") Tap(world, "<Keyboard>/enter");
        EXPECT_EQ(FocusedPath(world), "BattleUI/Pause/Panel/Resume");
        // The key stays down across the closing of the panel, which is the case that could leak
        // into the battle.
        input.Press(close);
        Frames(1);
        EXPECT_FALSE(Shown(hub->pauseUI));
        // The battle must run at normal speed again as soon as the panel is gone.
        EXPECT_EQ(world.GetTime().timeScale, 1.0f);
        // A third of a second with the key still held gives a wrong reopening or attack time to
        // show.
        Frames(20);
        EXPECT_FALSE(Shown(hub->pauseUI)) << "the press that closed the panel does not open it again";
        EXPECT_FALSE(hero.firing) << "nor does Enter, still held, swing the hammer";
        input.Release(close);
        Frames(1);
    }
    // Back in the battle the keys are the hero's again.
    input.Press("<Keyboard>/enter");
    // A fresh press after the release does attack, so holding the key back above was not a lasting
    // block.
    Frames(1);
    EXPECT_TRUE(hero.firing);
    input.Release("<Keyboard>/enter");
    Frames(1);
    EXPECT_EQ(FocusedPath(world), "") << "no panel: no focus";
}

// The shipped advertising client's revival advertisement, watched to its reward by a viewer who
// then closes it with Escape: the press is the advertisement's, the topmost screen's, and the
// battle goes on revived, not paused behind it.
class AdvertisementKeysTest : public test::FlowFixture {
protected:
    void SetUp() override { engine::NetworkReachability::SetOverride(true); }
    void TearDown() override { engine::NetworkReachability::SetOverride(std::nullopt); }
};

TEST_F(AdvertisementKeysTest, EscapeThatClosesAWatchedRevivalAdvertisementDoesNotPauseTheBattleToo) {
    world.LoadNow(FirstScene());
    CrossScene::Instance()->setLevelWillLoad(0);
    world.LoadNow("Level");
    world.Tick(kStep);
    auto* local = dynamic_cast<engine::LocalAdsClient*>(&world.GetService<engine::AdsService>().Client());
    ASSERT_NE(local, nullptr);
    local->SetOutcome(engine::LocalAdsClient::Outcome::Player);  // it stays until closed
    UIControl& hub = *UIControl::Current();
    PlayerController& hero = *GameControl::Instance()->player;
    while (!hero.dead) hero.HealthStatus();
    Step(2.0);
    ASSERT_TRUE(hub.revivalUI->Owner().ActiveInHierarchy());
    ASSERT_TRUE(world.GetService<engine::UiSystem>().Click("BattleUI/Revival/Panel/Ads"));
    Step(4.0);  // it loads in half a second and pays after three seconds on screen
    ASSERT_NE(local->Overlay(), nullptr);
    Tap(world, "<Keyboard>/escape");
    EXPECT_EQ(local->Overlay(), nullptr);
    Step(0.5);
    EXPECT_FALSE(hero.dead);
    EXPECT_FALSE(hub.AnyPanelOpen());
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
}

}  // namespace
}  // namespace game
