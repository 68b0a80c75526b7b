/*
 * Checks that timers fire in the exact frame their time is reached, and that rounding does not
 * build up over many frames. FrameNoter stores the world's frame number when its operation runs or
 * a wait ends, and the tests compare these numbers with ones worked out from the 1/60 s step. The
 * parameterised tests put the same delays through a delayed call, a sequence wait and a delayed
 * destroy, which must agree on the due frame.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace engine::testing {
namespace {

// Notes the frame of every run of its operation and of every wait its sequence finishes.
class FrameNoter : public BehaviourOf<FrameNoter> {
public:
    std::vector<std::int64_t> frames;

    static void DeclareOperations(OperationList::Builder<FrameNoter>& ops) {
        ops.Add("Note", &FrameNoter::Note);
    }
    void Note() { frames.push_back(GetWorld().GetTime().frameCount); }

    Sequence Waits(float seconds, int count) {
        for (int i = 0; i < count; ++i) {
            // The next wait begins only in the frame that ended the last one, so a wait that ends
            // late delays those after it.
            co_await WaitSeconds{seconds};
            Note();
        }
    }
};

class TimerDueFrameTest : public WorldTest, public ::testing::WithParamInterface<float> {
protected:
    // The frame a timer of `seconds` set at game time 0 is due in at 1/60 s.
    std::int64_t DueFrame() const { return static_cast<std::int64_t>(GetParam() * 60.0f + 0.5f); }
    FrameNoter& Noter() { return world.CreateObject("Noter").AddComponent<FrameNoter>(); }
};

TEST_P(TimerDueFrameTest, ADelayedCallRunsInTheFrameWhoseGameTimeReachesItsDelay) {
    FrameNoter& noter = Noter();
    noter.CallLater("Note", GetParam());
    // Five frames beyond the due one would show a second or late run; comparing the whole vector
    // checks both the count and the frame.
    Step(static_cast<int>(DueFrame()) + 5);
    EXPECT_EQ(noter.frames, std::vector<std::int64_t>{DueFrame()});
}

TEST_P(TimerDueFrameTest, AWaitEndsInTheFrameWhoseGameTimeReachesIt) {
    FrameNoter& noter = Noter();
    noter.StartSequence(noter.Waits(GetParam(), 1));
    Step(static_cast<int>(DueFrame()) + 5);
    EXPECT_EQ(noter.frames, std::vector<std::int64_t>{DueFrame()});
}

TEST_P(TimerDueFrameTest, ADelayedDestroyFreesTheObjectInTheFrameWhoseGameTimeReachesIt) {
    SceneObject& doomed = world.CreateObject("Doomed");
    // The id is taken beforehand because the reference is no longer usable once the object is
    // freed.
    const InstanceId id = doomed.Id();
    world.Destroy(doomed, GetParam());
    std::int64_t gone = 0;
    for (int i = 0; i < DueFrame() + 5 && gone == 0; ++i) {
        Step();
        if (!world.IsAlive(id)) gone = world.GetTime().frameCount;
    }
    EXPECT_EQ(gone, DueFrame());
}

INSTANTIATE_TEST_SUITE_P(Delays, TimerDueFrameTest, ::testing::Values(0.25f, 0.5f, 1.5f, 2.0f, 3.5f));

using GameClockTest = WorldTest;

TEST_F(GameClockTest, HeadlessGameTimeIsTheFrameCountTimesTheStep) {
    Step(90);
    EXPECT_EQ(world.GetTime().gameTime, 90 * kStep);
    EXPECT_EQ(world.GetTime().realTime, 90 * kStep);
    world.SetTimeScale(0.5f);
    Step(60);
    // The comparison is exact, so game time must come from frame counts multiplied by the step, as
    // 1.5 s + 0.5 s here; adding the step up frame by frame could differ in the last bits.
    EXPECT_EQ(world.GetTime().gameTime, 90 * kStep + 60 * (0.5 * kStep));
}

TEST_F(GameClockTest, ARepeatingCallKeepsItsPeriodInFrames) {
    auto& noter = world.CreateObject("Noter").AddComponent<FrameNoter>();
    noter.CallRepeating("Note", 0.25f, 0.25f);
    Step(10 * 60);
    ASSERT_EQ(noter.frames.size(), 40u);
    for (std::size_t i = 0; i < noter.frames.size(); ++i)
        EXPECT_EQ(noter.frames[i], 15 * (i + 1)) << "run " << i;
}

TEST_F(GameClockTest, ShortWaitsInALoopAddUpToTheirSum) {
    auto& noter = world.CreateObject("Noter").AddComponent<FrameNoter>();
    // A wait of 0.05 s is three frames, so 60 frames hold 20 waits. If each slipped to a fourth
    // frame, only 15 would fit.
    noter.StartSequence(noter.Waits(0.05f, 100));
    Step(60);
    EXPECT_EQ(noter.frames.size(), 20u) << "twenty waits of 0.05 s in one second";
    for (std::size_t i = 0; i < noter.frames.size(); ++i)
        EXPECT_EQ(noter.frames[i], 3 * (i + 1)) << "wait " << i;
}

}  // namespace
}  // namespace engine::testing
