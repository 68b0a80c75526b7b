/*
 * Checks how a World replaces one scene with another, at once through LoadNow or through
 * LoadInBackground, which runs a scene's preparation steps first and switches at the end of a
 * frame. The fixture registers "One", whose recorder writes lifecycle calls into the shared log,
 * and "Two", whose four slow steps end by setting a flag. The tests step frames and read the log,
 * the current scene and the load's progress, which stops at 0.9 until the switch has happened.
 * Several loops poll with a frame limit, since preparation may run on another thread at its own
 * pace.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Recorder.h"
#include "engine/core/Threads.h"

namespace engine::testing {
namespace {

class SceneTest : public WorldTest {
protected:
    // A scene is registered as a name, a function that builds its objects and a function that
    // returns its preparation steps. "One" leaves the last one empty and so has nothing to
    // prepare.
    void SetUp() override {
        world.Scenes().Register(
            {"One", [this](World& w) { w.CreateObject("InOne").AddComponent<Recorder>(&log, "one"); }, {}});
        world.Scenes().Register({"Two", [](World& w) { w.CreateObject("InTwo"); },
                                 [this](World&) {
                                     std::vector<PrepareStep> steps;
                                     for (int i = 1; i <= 4; ++i) {
                                         // The index is captured by value because the steps run
                                         // after this loop has ended.
                                         steps.push_back({"step" + std::to_string(i), [this, i] {
                                                              std::this_thread::sleep_for(
                                                                  std::chrono::milliseconds(2));
                                                              if (i == 4) prepared = true;
                                                          }});
                                     }
                                     return steps;
                                 }});
    }
    // Atomic because a step may set it on a preparation thread while the test's loop reads it.
    std::atomic<bool> prepared{false};
};

TEST_F(SceneTest, LoadNowReplacesEverythingButSurvivors) {
    SceneObject& keeper = world.CreateObject("Keeper");
    keeper.SetSurvivesSceneLoad();
    // The child is not marked itself: it stays only because its parent survives.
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
    // Called in the middle of a frame, LoadNow only notes the switch. The old recorder still gets
    // its LateUpdate, and the scene has changed by the time Step returns.
    one->onUpdate = [this](Recorder&) { world.LoadNow("Two"); };
    Step();
    EXPECT_EQ(CountOf("one:LateUpdate"), 1u) << "the frame finishes first";
    EXPECT_EQ(world.CurrentScene(), "Two");
}

// Logs each frame drawn, in the order of the behaviours' own log.
class DrawLog : public Service {
public:
    explicit DrawLog(World&) {}
    std::vector<std::string>* log = nullptr;
    void Step(FramePhase phase) override {
        // The log pointer is null until the test sets it, so render phases before that leave no
        // entry.
        if (phase == FramePhase::Render && log != nullptr) log->push_back("draw");
    }
};

TEST_F(SceneTest, NoFrameIsDrawnBeforeTheNewScenesBehavioursHaveStarted) {
    world.GetService<DrawLog>().log = &log;
    // At once, outside a frame.
    world.LoadNow("One");
    // The scene's objects exist, but no frame has run yet to start their behaviours, so Render
    // refuses and returns false.
    EXPECT_FALSE(world.Render());
    Step();
    EXPECT_TRUE(world.Render());
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "one:Start"), log.end());
    EXPECT_EQ(log.back(), "draw") << "the scene starts and updates, then it is drawn";
    EXPECT_EQ(CountOf("draw"), 1u);
    // At the end of a frame, as a scene's own behaviour asks for it.
    auto* one = world.Find("InOne")->GetComponent<Recorder>();
    one->onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        world.LoadNow("One");
    };
    Step();
    // Emptied after the switch frame, so that the first entry to follow must come from the new
    // scene's recorder.
    log.clear();
    EXPECT_FALSE(world.Render()) << "the switch frame draws nothing: the window keeps its last picture";
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_TRUE(world.Render());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "one:Start");
    EXPECT_EQ(log.back(), "draw");
    // Every later frame is drawn.
    Step();
    EXPECT_TRUE(world.Render());
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    EXPECT_THROW(world.LoadNow("Nowhere"), std::invalid_argument);
    EXPECT_THROW(world.LoadInBackground("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, ABackgroundLoadHeldAtNinetyPercentSwitchesOnlyOnceAllowed) {
    world.LoadNow("One");
    // The second argument withholds permission to switch, so the load prepares fully and then
    // waits.
    auto load = world.LoadInBackground("Two", false);
    float highest = 0.0f;
    for (int frame = 0; frame < 200 && !prepared; ++frame) {
        Step();
        highest = std::max(highest, load->Progress());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The flag is set inside the last step, a moment before that step counts as finished. The
    // extra frames also show that a prepared load stays at 0.9 without switching.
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

// Steps that each wait for the test to let them finish, so that the progress can be read between them.
class GatedSteps {
public:
    std::vector<PrepareStep> Make(int count) {
        std::vector<PrepareStep> steps;
        for (int i = 0; i < count; ++i) {
            steps.push_back({"gate" + std::to_string(i), [this, i] {
                                 std::unique_lock lock(mutex_);
                                 // Step i passes once more than i releases were given: the first
                                 // needs one, the third needs three. Since releases are counted,
                                 // one that comes before its step starts waiting is not lost.
                                 changed_.wait(lock, [&] { return released_ > i; });
                             }});
        }
        return steps;
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int released_ = 0;
};

// Waits (without asserting on time) until the preparation has moved to `progress`.
bool ReachesProgress(const SceneLoad& load, float progress) {
    // Gives up after 5000 waits of at least a millisecond each, so a stuck preparation fails the
    // test instead of hanging it. The small tolerance absorbs float rounding in the progress.
    for (int i = 0; i < 5000 && load.Progress() < progress - 1e-6f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return load.Progress() >= progress - 1e-6f;
}

TEST_F(SceneTest, ProgressGrowsStepByStepAndReachesNinetyPercentOnlyWhenEveryStepIsDone) {
    GatedSteps gates;
    // The steps hold a reference to the local gates and block on them, so each gate has to be
    // released before this test returns.
    world.Scenes().Register(
        {"Gated", [](World& w) { w.CreateObject("InGated"); }, [&gates](World&) { return gates.Make(3); }});
    world.LoadNow("One");
    auto load = world.LoadInBackground("Gated", true);
    // With three steps the progress reads 0, 0.3 and 0.6 while the first, second and third are
    // held, and reaches 0.9 after the last release.
    for (int done = 0; done < 3; ++done) {
        EXPECT_TRUE(ReachesProgress(*load, 0.9f * static_cast<float>(done) / 3.0f));
        // Leaves time for a progress that wrongly runs ahead of the held step to show itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
        EXPECT_FLOAT_EQ(load->Progress(), 0.9f * static_cast<float>(done) / 3.0f)
            << "step " << done << " is still running";
        EXPECT_FALSE(load->IsPrepared());
        EXPECT_EQ(world.CurrentScene(), "One");
        gates.Release();
    }
    EXPECT_TRUE(ReachesProgress(*load, 0.9f));
    for (int frame = 0; frame < 200 && !load->IsDone(); ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(world.CurrentScene(), "Gated");
    ASSERT_EQ(load->StepTimes().size(), 3u);
    EXPECT_EQ(load->StepTimes()[2].name, "gate2");
}

TEST_F(SceneTest, AFailedStepLosesOnlyTheWorkAheadAndTheSceneStillLoads) {
    bool laterStepRan = false;
    world.Scenes().Register({"Faulty", [](World& w) { w.CreateObject("InFaulty"); },
                             [&](World&) {
                                 return std::vector<PrepareStep>{
                                     {"throws", [] { throw std::runtime_error("no such file"); }},
                                     {"later", [&] { laterStepRan = true; }}};
                             }});
    // With waiting on, the single Step below is enough to finish the preparation and switch, and
    // the plain bool is read only after that.
    world.SetWaitForPreparation(true);
    world.LoadNow("One");
    auto load = world.LoadInBackground("Faulty", true);
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(laterStepRan);
    EXPECT_NE(world.Find("InFaulty"), nullptr);
}

TEST_F(SceneTest, AnotherSwitchAbandonsAHeldLoadSoTheNextSceneMayStartItsOwn) {
    world.LoadNow("One");
    auto held = world.LoadInBackground("Two", false);
    // Loading the scene that is already current still counts as a switch, and so drops the held
    // load.
    world.LoadNow("One");
    EXPECT_TRUE(prepared) << "the switch waits for the preparation to end";
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_EQ(world.CurrentScene(), "One");
    EXPECT_FALSE(held->IsDone());
    // Permission that comes after the load was abandoned must have no effect.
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
    // One frame is enough here, however slow the four steps are, because the frame waits for them.
    // No polling loop is needed as in the tests above.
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

TEST_F(SceneTest, WithoutThreadsTheLoadIsPreparedOnTheCallingThreadAndSwitchesAtTheFramesEnd) {
    std::thread::id preparedOn;
    world.Scenes().Register(
        {"Here", [](World& w) { w.CreateObject("InHere"); },
         [&](World&) {
             return std::vector<PrepareStep>{{"here", [&] { preparedOn = std::this_thread::get_id(); }}};
         }});
    world.LoadNow("One");
    SetThreadsAvailable(false);
    auto held = world.LoadInBackground("Here", false);
    // Read with no frame in between, which shows that the steps ran inside LoadInBackground
    // itself.
    auto heldPrepared = held->IsPrepared();
    // The switch is not tied to this world, so it is turned back on before anything is checked,
    // and the rest of the test runs with threads available.
    SetThreadsAvailable(true);
    EXPECT_TRUE(heldPrepared);
    EXPECT_EQ(preparedOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
    Step();
    EXPECT_EQ(world.CurrentScene(), "One") << "a held load still waits to be allowed";
    held->SetAllowActivation(true);
    Step();
    EXPECT_TRUE(held->IsDone());
    EXPECT_NE(world.Find("InHere"), nullptr);
}

}  // namespace
}  // namespace engine::testing
