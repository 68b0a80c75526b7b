#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Recorder.h"

namespace engine::testing {
namespace {

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        world.Scenes().Register(
            {"One", [this](World& w) { w.CreateObject("InOne").AddComponent<Recorder>(&log, "one"); }, {}});
        world.Scenes().Register({"Two", [](World& w) { w.CreateObject("InTwo"); },
                                 [this](SceneLoad& load) {
                                     for (int i = 1; i <= 4; ++i) {
                                         load.SetPreparedFraction(i / 4.0f);
                                         std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                     }
                                     prepared = true;
                                 }});
    }
    std::atomic<bool> prepared{false};
};

TEST_F(SceneTest, LoadNowReplacesEverythingButSurvivors) {
    SceneObject& keeper = world.CreateObject("Keeper");
    keeper.SetSurvivesSceneLoad();
    world.CreateObject("Child", &keeper);
    world.LoadNow("One");
    EXPECT_EQ(world.CurrentScene(), "One");
    ASSERT_NE(world.Find("InOne"), nullptr);
    world.LoadNow("Two");
    Step();
    EXPECT_EQ(world.Find("InOne"), nullptr);
    EXPECT_NE(world.Find("InTwo"), nullptr);
    EXPECT_NE(world.Find("Keeper/Child"), nullptr);
    EXPECT_EQ(CountOf("one:OnDestroy"), 1u);
}

TEST_F(SceneTest, LoadNowInsideAFrameSwitchesAtTheEndOfIt) {
    world.LoadNow("One");
    auto* one = world.Find("InOne")->GetComponent<Recorder>();
    one->onUpdate = [this](Recorder&) { world.LoadNow("Two"); };
    Step();
    EXPECT_EQ(CountOf("one:LateUpdate"), 1u) << "the frame finishes first";
    EXPECT_EQ(world.CurrentScene(), "Two");
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    EXPECT_THROW(world.LoadNow("Nowhere"), std::invalid_argument);
    EXPECT_THROW(world.LoadInBackground("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, ABackgroundLoadHeldAtNinetyPercentSwitchesOnlyOnceAllowed) {
    world.LoadNow("One");
    auto load = world.LoadInBackground("Two", false);
    float highest = 0.0f;
    for (int frame = 0; frame < 200 && !prepared; ++frame) {
        Step();
        highest = std::max(highest, load->Progress());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int frame = 0; frame < 10; ++frame) Step();
    EXPECT_TRUE(prepared);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.CurrentScene(), "One");
    load->SetAllowActivation(true);
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.CurrentScene(), "Two");
    EXPECT_NE(world.Find("InTwo"), nullptr);
}

TEST_F(SceneTest, AnotherSwitchAbandonsAHeldLoadSoTheNextSceneMayStartItsOwn) {
    world.LoadNow("One");
    auto held = world.LoadInBackground("Two", false);
    world.LoadNow("One");
    EXPECT_TRUE(prepared) << "the switch waits for the preparation to end";
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_EQ(world.CurrentScene(), "One");
    EXPECT_FALSE(held->IsDone());
    held->SetAllowActivation(true);
    Step();
    EXPECT_EQ(world.CurrentScene(), "One") << "an abandoned load never switches";
    auto next = world.LoadInBackground("Two", true);
    for (int frame = 0; frame < 200 && !next->IsDone(); ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(world.CurrentScene(), "Two");
}

TEST_F(SceneTest, WaitingForPreparationMakesTheSwitchFrameTheSameOnEveryMachine) {
    world.SetWaitForPreparation(true);
    world.LoadNow("One");
    auto held = world.LoadInBackground("Two", false);
    Step();
    EXPECT_TRUE(prepared);
    EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
    EXPECT_EQ(world.CurrentScene(), "One");
    held->SetAllowActivation(true);
    Step();
    EXPECT_EQ(world.CurrentScene(), "Two");

    world.LoadNow("One");
    auto allowed = world.LoadInBackground("Two", true);
    Step();
    EXPECT_TRUE(allowed->IsDone()) << "an allowed load switches at the end of the frame that began it";
    EXPECT_EQ(world.CurrentScene(), "Two");
}

}  // namespace
}  // namespace engine::testing
