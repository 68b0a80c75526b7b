#include <gtest/gtest.h>

#include "engine/core/SceneLoad.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/FirstLoad.h"
#include "game/frontend/LaunchRule.h"
#include "game/frontend/Loading.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

struct LaunchCase {
    const char* what;
    int keys;
    bool guided;
    bool win;
    const char* scene;
    std::optional<int> level;
};

// A catalogue of 8 levels. Nothing reads `guided`: a save with or without the tutorial done
// goes where its levels say.
const LaunchCase kLaunches[] = {
    {"no save", 0, false, false, "Guide", std::nullopt},
    {"only losses, even with the tutorial done", 0, true, false, "Guide", std::nullopt},
    {"level 0 won", 2, true, false, "Level", 1},
    {"level 0 won without the tutorial", 2, false, false, "Level", 1},
    {"every level open, the last not won", 8, true, false, "Level", 7},
    {"the last level won", 8, true, true, "Menu", std::nullopt},
    {"the last level won without the tutorial", 8, false, true, "Menu", std::nullopt},
};

TEST(LaunchRule, EachSaveGoesWhereTheLaunchRuleSays) {
    for (const LaunchCase& c : kLaunches) {
        PlayerData data;
        for (int i = 0; i < c.keys; ++i) data.levels.Set(i, true);
        data.guided = c.guided;
        data.win = c.win;
        const LaunchChoice choice = ChooseLaunch(data, 8);
        EXPECT_EQ(choice.scene, c.scene) << c.what;
        EXPECT_EQ(choice.level, c.level) << c.what;
    }
}

TEST(LaunchRule, KeysBeyondTheCatalogueAreNotCounted) {
    // A save from a longer catalogue, or an edited one: keys 0 to 11 and a negative one.
    PlayerData data;
    for (int i = -1; i < 12; ++i) data.levels.Set(i, true);
    const LaunchChoice unfinished = ChooseLaunch(data, 8);
    EXPECT_EQ(unfinished.scene, "Level");
    EXPECT_EQ(unfinished.level, 7);
    data.win = true;
    EXPECT_EQ(ChooseLaunch(data, 8).scene, "Menu");
    PlayerData onlyForeign;
    onlyForeign.levels.Set(20, true);
    EXPECT_EQ(ChooseLaunch(onlyForeign, 8).scene, "Guide");
}

class SceneFlowTest : public test::FlowFixture {
protected:
    FirstLoad& Loader() {
        FirstLoad* loader = world.Find("Title")->GetComponent<FirstLoad>();
        EXPECT_NE(loader, nullptr);
        return *loader;
    }
};

TEST_F(SceneFlowTest, TheLaunchLoadsTheChosenSceneAndSelectsItsLevel) {
    Unlock(2);
    world.LoadNow(FirstScene());
    Step(3.0);
    EXPECT_EQ(world.CurrentScene(), "Level");
    EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, 1);
}

TEST_F(SceneFlowTest, TheBarIsFullAndHiddenWhileHeldAndTheSwitchWaitsForTheHandOver) {
    world.LoadNow(FirstScene());
    world.Tick(kStep);
    FirstLoad& loader = Loader();
    ASSERT_NE(loader.asyncOperation, nullptr);
    world.Tick(kStep);
    engine::UiImage& bar = *loader.progressBar;
    // A load that is ready but held reports 0.9, and the bar has to draw that as full.
    EXPECT_FLOAT_EQ(loader.asyncOperation->Progress(), 0.9f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_FALSE(bar.Owner().ActiveInHierarchy()) << "hidden once the load is ready";
    Step(1.5);
    EXPECT_EQ(world.CurrentScene(), "Start") << "held until NextScene starts";
    EXPECT_FALSE(world.Find("Title/HandOver")->ActiveInHierarchy());
    // The hand-over must fall between 1.5 s and about 2.1 s of holding.
    Step(0.6);
    EXPECT_EQ(world.CurrentScene(), "Guide");
}

// The battle is ready within a frame here, so the screen stays up for its tip's hold alone:
// 2.5 s from its first frame, the bar filling with the time until the switch.
TEST_F(SceneFlowTest, TheLoadingScreenHoldsItsTipTwoAndAHalfSecondsWhileTheBarFills) {
    Open("Loading");
    Loading& loading = *world.Find("Screen")->GetComponent<Loading>();
    const engine::UiImage& bar = *loading.progressBar;
    Step(1.0);
    EXPECT_EQ(world.CurrentScene(), "Loading");
    EXPECT_NEAR(bar.fillAmount, 0.4f, 0.01f) << "a second of the hold";
    Step(1.45);
    EXPECT_EQ(world.CurrentScene(), "Loading");
    EXPECT_GT(bar.fillAmount, 0.97f);
    Step(0.05);
    EXPECT_EQ(world.CurrentScene(), "Level") << "2.5 s after the screen came";
}

TEST_F(SceneFlowTest, TheLoadingScreenForTheBattleStopsTheBannerAndOtherScenesLeaveItAlone) {
    Open("Loading");
    EXPECT_FALSE(CrossScene::Instance()->canShowBanner);
    Step(2.5);
    EXPECT_EQ(world.CurrentScene(), "Level");

    world.LoadNow("Loading");
    // The same screen sent to the menu: the banner flag stays as it stood.
    CrossScene::Instance()->canShowBanner = true;
    Loading* loading = world.Find("Screen")->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    loading->sceneName = "Menu";
    loading->minShowSeconds = 0.0f;
    world.Tick(kStep);
    EXPECT_EQ(world.CurrentScene(), "Menu") << "with no hold, as soon as the load is done";
    EXPECT_TRUE(CrossScene::Instance()->canShowBanner);
}

}  // namespace
}  // namespace game
