/*
 * Checks how a behaviour's named operations run later or repeatedly as game time advances. A test
 * puts a component on an object, schedules an operation by name, steps the world in frames of 1/60
 * s and then counts entries in the fixture's log or a counter in the component. Checks sit a few
 * frames before and after a due time, so that a call which comes early, late or twice shows up.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace engine::testing {
namespace {

using DelayedCallTest = WorldTest;

TEST_F(DelayedCallTest, ACallRunsOnceAfterItsDelayInGameTime) {
    auto& r = world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    r.CallLater("Ping", 0.5f);
    // 27 frames reach 0.45 s and six more reach 0.55 s, so the 0.5 s call, due in frame 30, falls
    // between the two checks.
    StepSeconds(0.45);
    EXPECT_EQ(CountOf("a:Ping"), 0u);
    StepSeconds(0.1);
    EXPECT_EQ(CountOf("a:Ping"), 1u);
    StepSeconds(1.0);
    EXPECT_EQ(CountOf("a:Ping"), 1u);
}

TEST_F(DelayedCallTest, APauseInTheMiddleOfADelayLengthensItByThePause) {
    auto& r = world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    r.CallLater("Ping", 1.0f);
    StepSeconds(0.5);
    world.SetTimeScale(0.0f);
    StepSeconds(10.0);
    EXPECT_EQ(CountOf("a:Ping"), 0u) << "time scale 0 stops delayed calls";
    world.SetTimeScale(1.0f);
    StepSeconds(0.45);
    EXPECT_EQ(CountOf("a:Ping"), 0u);
    StepSeconds(0.1);
    EXPECT_EQ(CountOf("a:Ping"), 1u);
}

TEST_F(DelayedCallTest, TwoCallsOfOneNameBothRun) {
    auto& r = world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    r.CallLater("Ping", 0.2f);
    r.CallLater("Ping", 0.2f);
    StepSeconds(0.3);
    EXPECT_EQ(CountOf("a:Ping"), 2u);
}

TEST_F(DelayedCallTest, ARepeatingCallCancelledFromInsideItselfStops) {
    class SelfCancelling : public BehaviourOf<SelfCancelling> {
    public:
        int runs = 0;
        static void DeclareOperations(OperationList::Builder<SelfCancelling>& ops) {
            ops.Add("Tick", &SelfCancelling::Tick);
        }
        void Tick() {
            if (++runs == 3) CancelCalls("Tick");
        }
    };
    auto& b = world.CreateObject("A").AddComponent<SelfCancelling>();
    b.CallRepeating("Tick", 0.25f, 0.25f);
    // These 48 frames cover the runs at 0.25, 0.5 and 0.75 s; the third cancels the call, so no
    // run comes at 1.0 s.
    StepSeconds(0.8);
    EXPECT_EQ(b.runs, 3);
    EXPECT_FALSE(b.IsCallPending("Tick"));
    StepSeconds(2.0);
    EXPECT_EQ(b.runs, 3);
}

TEST_F(DelayedCallTest, CallsKeepRunningWhileDisabledOrInactiveAndDieWithTheBehaviour) {
    SceneObject& object = world.CreateObject("A");
    auto& r = object.AddComponent<Recorder>(&log, "a");
    r.CallRepeating("Ping", 0.1f, 0.1f);
    r.SetEnabled(false);
    StepSeconds(0.15);
    object.SetActive(false);
    // Runs fall due in frames 6 and 12, and the object is destroyed after frame 15, before a third
    // run in frame 18.
    StepSeconds(0.1);
    EXPECT_EQ(CountOf("a:Ping"), 2u);
    world.Destroy(object);
    StepSeconds(1.0);
    EXPECT_EQ(CountOf("a:Ping"), 2u);
}

TEST_F(DelayedCallTest, AnUnknownOperationNameIsRefusedAtOnce) {
    auto& r = world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    EXPECT_THROW(r.CallLater("NoSuchOperation", 1.0f), std::logic_error);
}

TEST_F(DelayedCallTest, CallOperationPassesTheIntArgument) {
    auto& r = world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    EXPECT_TRUE(r.CallOperation("Count", 1));
    EXPECT_TRUE(r.CallOperation("Count"));
    EXPECT_FALSE(r.CallOperation("Missing"));
    EXPECT_EQ(CountOf("a:Count1"), 1u);
    EXPECT_EQ(CountOf("a:Count0"), 1u);
}

}  // namespace
}  // namespace engine::testing
