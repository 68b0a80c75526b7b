/*
 * Runs the game's battle scene and checks that its UI follows the hero and the controller, and
 * that its buttons lead to the right scene. SetUp registers the game and loads the first scene;
 * each test then enters a battle through StartLevel, which stores the controller and the UI hub
 * for the checks that follow. Tests act on the controller, the hero or the hub, then read the
 * texts, active flags or selected level that result.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/content/GameSetup.h"
#include "game/content/LevelScene.h"
#include "game/content/SceneFile.h"
#include "game/frontend/HUD.h"
#include "game/frontend/UIControl.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/TempSave.h"

namespace game {
namespace {

// The game's own content: the battle scene with its UI from the content file, on a fresh save.
// "Menu" and "Loading" stand in for the scenes the play button goes to.
class BattleUiTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        RegisterGame(world, game::Setup{true, false});
        for (const char* name : {"Menu", "Loading"}) {
            world.Scenes().Register({name, [this, name](engine::World&) { loaded = name; }, {}});
        }
        world.LoadNow(FirstScene());
        world.Tick(kStep);
    }
    // Plays the battle scene of level `level` for a frame.
    void StartLevel(int level, const char* scene = kLevelScene) {
        // The level is selected before the load, and a frame runs before both pointers are fetched
        // again, since each call loads the scene anew.
        SelectLevel(world, level);
        world.LoadNow(scene);
        world.Tick(kStep);
        control = GameControl::Instance();
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_NE(control, nullptr);
        hub = UIControl::Current();
        ASSERT_NE(hub, nullptr) << "the controller reaches the UI's hub";
    }
    std::string Shown(const engine::Ref<engine::UiText>& text) const { return text->text; }

    // Declared before the world, so it is constructed first and destroyed after it.
    testing::TempSave save;
    engine::World world;
    std::string loaded;
    GameControl* control = nullptr;
    UIControl* hub = nullptr;
};

TEST_F(BattleUiTest, TheHudShowsTheHeroTheChargesAndTheLevelFromTheStart) {
    StartLevel(0);
    const HUD& hud = *hub->hud;
    EXPECT_EQ(Shown(hud.txtLive), "3x");
    // The label counts from one: index 0 reads as level 1.
    EXPECT_EQ(Shown(hud.txtLevel), "Level 1/" + std::to_string(CrossScene::Instance()->levelCount));
    EXPECT_EQ(Shown(hud.txtLightning), "4");
    EXPECT_EQ(Shown(hud.txtThunder), "4");
    // The hero's changes reach the HUD through the controller.
    control->player->UpdateCoins(5);
    EXPECT_EQ(Shown(hud.txtCoins), "5");
    control->player->HealthStatus();
    EXPECT_EQ(Shown(hud.txtLive), "2x");
}

TEST_F(BattleUiTest, AHudMadeBeforeTheControllerStillReadsTheHeroThroughIt) {
    engine::Ref<engine::UiText> lives;
    const engine::SceneDefinition level = SceneFromFile(kLevelScene);
    // The early HUD is made before the level's own objects, controller included. The builder
    // captures locals by reference, so it may run only while this test does.
    world.Scenes().Register({"HudFirst",
                             [&](engine::World& w) {
                                 engine::SceneObject& early = w.CreateObject("EarlyHud");
                                 auto& text = w.CreateObject("Lives", &early).AddComponent<engine::UiText>();
                                 early.AddComponent<HUD>().txtLive = engine::Ref<engine::UiText>(text);
                                 // Keeps the early HUD's text at hand, since StartLevel stores
                                 // only the controller and the hub.
                                 lives = engine::Ref<engine::UiText>(text);
                                 level.build(w);
                             },
                             {}});
    StartLevel(0, "HudFirst");
    EXPECT_EQ(lives->text, "3x");
}

TEST_F(BattleUiTest, ThePlayButtonGoesOnAfterAWinAndAgainAfterALoss) {
    struct Case {
        int level;
        bool won;
        const char* scene;
        int selected;
    };
    // Winning level 2 selects 3, winning the last level keeps it selected and goes to the menu,
    // and losing level 2 keeps 2.
    const int last = CrossScene::Instance()->levelCount - 1;
    for (const Case& c :
         {Case{2, true, "Loading", 3}, Case{last, true, "Menu", last}, Case{2, false, "Loading", 2}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", won " << c.won);
        StartLevel(c.level);
        control->gameWin = c.won;
        hub->ShowShop();
        EXPECT_TRUE(hub->shopUI->Owner().ActiveInHierarchy());
        // Cleared so that a name left by the previous case cannot satisfy this one.
        loaded.clear();
        EXPECT_TRUE(world.GetService<engine::UiSystem>().Click("BattleUI/Shop/Panel/Play"));
        world.Tick(kStep);
        EXPECT_EQ(loaded, c.scene);
        EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, c.selected);
    }
}

TEST_F(BattleUiTest, TheEndPanelsAndTheIndicatorOpenFromTheController) {
    StartLevel(1);
    control->ShowRevivalUI();
    EXPECT_TRUE(hub->revivalUI->Owner().ActiveInHierarchy());
    control->LoseTheGame();
    // Checks the icon's own flag, whether or not its parents are shown.
    EXPECT_TRUE(hub->shopReplayIcon->Owner().ActiveSelf());
    hub->ShowIndicator(true);
    EXPECT_TRUE(hub->indicatorUI->Owner().ActiveInHierarchy());
    hub->ShowIndicator(false);
    EXPECT_FALSE(hub->indicatorUI->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace game
