/*
 * Runs a small coroutine through the world's frames and checks when its steps resume and what ends
 * it early: switching the object off, stopping by handle, destroying the object, or stopping from
 * inside a step. The behaviour adds a word to a list as each step runs. A test starts the
 * sequence, advances the world with Step or StepSeconds, then compares the list, so whatever is
 * recorded before the first of those calls came from StartSequence itself.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace engine::testing {
namespace {

// Runs steps of a sequence and records them, so a test can see which steps ran and when.
class Sequencer : public BehaviourOf<Sequencer> {
public:
    std::vector<std::string> steps;
    // Optional hook, run between the second and third steps; an empty function is skipped.
    std::function<void(Sequencer&)> middle;

    Sequence Blink(float wait) {
        steps.push_back("first");
        co_await WaitSeconds{wait};
        steps.push_back("second");
        // Called from inside the running coroutine, so a hook may stop or destroy the very
        // sequence that called it. The co_await below is the first suspension after that.
        if (middle) middle(*this);
        co_await NextFrame{};
        steps.push_back("third");
    }
};

using SequenceTest = WorldTest;

TEST_F(SequenceTest, TheFirstStepRunsInsideStartAndLaterStepsWaitInGameTime) {
    auto& s = world.CreateObject("A").AddComponent<Sequencer>();
    s.StartSequence(s.Blink(0.5f));
    EXPECT_EQ(s.steps, (std::vector<std::string>{"first"}));
    while (s.steps.size() == 1 && world.GetTime().gameTime < 2.0) Step();
    // The loop also gives up at 2 s of game time, so a sequence that does not resume fails here
    // and does not hang the test.
    EXPECT_EQ(s.steps.size(), 2u);
    EXPECT_NEAR(world.GetTime().gameTime, 0.5, kStep + 1e-6) << "resumed in the first frame at or past 0.5 s";
    Step();
    EXPECT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, AZeroWaitStillLastsUntilTheNextFrame) {
    auto& s = world.CreateObject("A").AddComponent<Sequencer>();
    s.StartSequence(s.Blink(0.0f));
    EXPECT_EQ(s.steps.size(), 1u);
    Step();
    EXPECT_EQ(s.steps.size(), 2u);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsSequences) {
    auto& s = world.CreateObject("A").AddComponent<Sequencer>();
    s.StartSequence(s.Blink(0.1f));
    world.SetTimeScale(0.0f);
    // One second would outlast the 0.1 s wait at normal speed, so the missing second step shows
    // that the wait follows scaled time.
    StepSeconds(1.0);
    EXPECT_EQ(s.steps.size(), 1u);
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequencesForGood) {
    SceneObject& object = world.CreateObject("A");
    auto& s = object.AddComponent<Sequencer>();
    s.StartSequence(s.Blink(0.1f));
    object.SetActive(false);
    // No frame passes between the two calls, so the stop cannot depend on a frame seeing the
    // object inactive.
    object.SetActive(true);
    StepSeconds(1.0);
    EXPECT_EQ(s.steps.size(), 1u);
}

TEST_F(SequenceTest, DisablingOnlyTheBehaviourLetsItsSequenceRun) {
    auto& s = world.CreateObject("A").AddComponent<Sequencer>();
    s.StartSequence(s.Blink(0.1f));
    s.SetEnabled(false);
    StepSeconds(0.5);
    EXPECT_EQ(s.steps.size(), 3u);
}

TEST_F(SequenceTest, StopByHandleStopsOnlyThatSequence) {
    auto& s = world.CreateObject("A").AddComponent<Sequencer>();
    const SequenceHandle first = s.StartSequence(s.Blink(0.1f));
    s.StartSequence(s.Blink(0.1f));
    s.StopSequence(first);
    StepSeconds(0.5);
    // Both sequences write to the same list, so a single "third" means that one of the two
    // finished.
    EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), "third"), 1);
}

TEST_F(SequenceTest, AStepThatDestroysItsOwnObjectEndsTheSequenceSafely) {
    SceneObject& object = world.CreateObject("A");
    auto& s = object.AddComponent<Sequencer>();
    s.middle = [this, &object](Sequencer&) { world.Destroy(object); };
    s.StartSequence(s.Blink(0.1f));
    StepSeconds(0.5);  // under the sanitizers, any touch of freed memory fails here
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SequenceTest, AStepThatStopsItselfRunsToItsNextSuspensionOnly) {
    auto& s = world.CreateObject("A").AddComponent<Sequencer>();
    s.middle = [](Sequencer& self) { self.StopAllSequences(); };
    s.StartSequence(s.Blink(0.1f));
    StepSeconds(0.5);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace engine::testing
