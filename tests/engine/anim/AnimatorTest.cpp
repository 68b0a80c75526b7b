/*
 * Drives whole animators through a real World and checks what a game would see: the current and
 * next state, the parameters, hook and event calls, and the poses written to parts and fields.
 * Each test builds a controller from JSON, lets MakeRig put it on an object, and advances time
 * with Frames, in steps of 0.125 s. The expected values rest on the order within a step:
 * transitions are tested first, against the time reached so far, and then the state that is
 * current moves on. A state entered in a step is therefore already 0.125 s old when that step
 * ends. Play works outside the steps and takes effect at once.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/math/Rotation.h"
#include "tests/engine/anim/AnimTestKit.h"
#include "tests/engine/core/TemplateCopy.h"

namespace engine {
namespace {

using test::Controller;
using test::Frames;
using test::kStep;
using test::MakeRig;

// The test framework builds a new fixture for each test, so each one starts with an empty world.
// The pointers in a Rig refer to objects of this world and hold only while those objects exist.
class AnimatorTest : public testing::Test {
protected:
    World world;
};

// ---------------------------------------------------------------- parameters and transitions

TEST_F(AnimatorTest, ATriggerSetTwiceFiresOneTransition) {
    // The path has two links on the same trigger, so a trigger that counted its settings would be
    // found out: the second setting would carry the animator on to Attack2 in a later step.
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Attack", "type": "trigger"}],
        "states": [{"name": "Idle", "loop": true}, {"name": "Attack1"}, {"name": "Attack2"}],
        "transitions": [{"from": "Idle", "to": "Attack1", "conditions": [{"parameter": "Attack"}]},
                        {"from": "Attack1", "to": "Attack2", "conditions": [{"parameter": "Attack"}]}]})"));
    Animator& animator = *rig.animator;
    EXPECT_TRUE(animator.SetTrigger("Attack"));
    EXPECT_TRUE(animator.SetTrigger("Attack"));
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Attack1"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack")) << "the transition consumed it";
    // Four more steps give a leftover setting ample chance to fire the second transition.
    Frames(world, 4);
    EXPECT_TRUE(animator.CurrentState().IsName("Attack1")) << "one setting, one transition";
    animator.SetTrigger("Attack");
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Attack2"));
}

// A trigger is a latch without a time limit. Idle has no transition that tests Catch, so five
// steps leave it set, and it fires in the first step after Play has moved the animator to a state
// that does test it.
TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionThatTestsItFires) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Catch", "type": "trigger"}],
        "states": [{"name": "Idle", "loop": true}, {"name": "Throw", "loop": true}, {"name": "Catch"}],
        "transitions": [{"from": "Throw", "to": "Catch", "conditions": [{"parameter": "Catch"}]}]})"));
    Animator& animator = *rig.animator;
    animator.SetTrigger("Catch");
    Frames(world, 5);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_TRUE(animator.IsTriggerSet("Catch"));
    // Play changes the state without touching the trigger; the transition in the next step is what
    // clears it.
    animator.Play("Throw");
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Catch"));
    EXPECT_FALSE(animator.IsTriggerSet("Catch"));
}

// Each setter checks both the name and the kind of the parameter, returns false on a mismatch and
// leaves the stored value alone. Names are case-sensitive, so "move" is not "Move". Play refuses
// an unknown state in the same way.
TEST_F(AnimatorTest, ParametersOfAnotherNameOrKindAreRefused) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Move", "type": "float", "default": 0.25}, {"name": "Lightning", "type": "bool"}],
        "states": [{"name": "Idle"}]})"));
    Animator& animator = *rig.animator;
    EXPECT_FLOAT_EQ(animator.GetFloat("Move"), 0.25f);
    EXPECT_FALSE(animator.SetFloat("Lightning", 1.0f));
    EXPECT_FALSE(animator.SetBool("Move", true));
    EXPECT_FALSE(animator.SetTrigger("Move"));
    EXPECT_FALSE(animator.SetFloat("move", 1.0f));
    EXPECT_FALSE(animator.Play("Walk"));
    // Still the default from the controller: none of the refused calls above wrote to it.
    EXPECT_FLOAT_EQ(animator.GetFloat("Move"), 0.25f);
    EXPECT_FALSE(animator.GetBool("Lightning"));
    EXPECT_TRUE(animator.SetBool("Lightning", true));
    EXPECT_TRUE(animator.GetBool("Lightning"));
}

// Three cases of exit time on one-second clips: alone, with a condition on a state that does not
// loop, and with a condition on a looping one. In each, the step that reaches the exit time still
// ends in the old state and the following step leaves it.
TEST_F(AnimatorTest, ExitTimeTransitionsWaitForTheSourceStatesTime) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Go", "type": "bool"}],
        "states": [{"name": "Swing", "clip": {"length": 1}}, {"name": "Idle"}, {"name": "Done"},
                   {"name": "Hold", "clip": {"length": 1}}, {"name": "Loop", "loop": true, "clip": {"length": 1}}],
        "transitions": [{"from": "Swing", "to": "Idle", "exitTime": 0.5},
                        {"from": "Hold", "to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "Go", "is": true}]},
                        {"from": "Loop", "to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "Go", "is": true}]}]})"));
    Animator& animator = *rig.animator;
    // Alone: the first step after the time reached 0.5.
    Frames(world, 4);
    // Four steps make exactly 0.5, but the fourth tested its transitions at 0.375, so the change
    // comes in the fifth.
    EXPECT_TRUE(animator.CurrentState().IsName("Swing"));
    EXPECT_FLOAT_EQ(animator.CurrentState().normalizedTime, 0.5f);
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));

    // A state that does not loop: any time after the exit time, once the conditions hold.
    animator.Play("Hold");
    // Twelve steps bring Hold to 1.5, long past its exit time, and it stays only because Go is
    // false. Once Go is true the next step leaves.
    Frames(world, 12);
    EXPECT_TRUE(animator.CurrentState().IsName("Hold"));
    animator.SetBool("Go", true);
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Done"));

    // A looping state: only as a pass crosses the exit time; the condition came at 0.75, too late for 0.5.
    animator.SetBool("Go", false);
    animator.Play("Loop");
    // Six steps reach 0.75, so the crossing of 0.5 in this pass went by while Go was still false.
    Frames(world, 6);
    animator.SetBool("Go", true);
    // Six more steps reach 1.5, the next crossing. As with Swing, the step that arrives there
    // stays in the state, and the thirteenth step leaves it.
    Frames(world, 6);
    EXPECT_TRUE(animator.CurrentState().IsName("Loop"));
    EXPECT_FLOAT_EQ(animator.CurrentState().normalizedTime, 1.5f);
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Done"));
}

// The "*" transitions apply from whichever state is current. The one to Damage lacks "canReenter",
// so it is skipped while Damage itself plays; the one to Stun has it and fires in every step in
// which its bool is true.
TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotReenterItsOwnStateUnlessAllowed) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Damage", "type": "trigger"}, {"name": "Stunned", "type": "bool"}],
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Damage", "tag": "Damage", "clip": {"length": 0.5}, "hooks": [{"type": "LoggingHook", "label": "Damage"}]},
                   {"name": "Stun", "hooks": [{"type": "LoggingHook", "label": "Stun"}]}],
        "transitions": [{"from": "*", "to": "Damage", "conditions": [{"parameter": "Damage"}]},
                        {"from": "*", "to": "Stun", "conditions": [{"parameter": "Stunned", "is": true}], "canReenter": true},
                        {"from": "Damage", "to": "Idle", "exitTime": 1}]})"));
    Animator& animator = *rig.animator;
    test::Recorder& log = *rig.recorder;
    animator.SetTrigger("Damage");
    Frames(world, 1);
    ASSERT_TRUE(animator.CurrentState().IsName("Damage"));
    animator.SetTrigger("Damage");
    // Each step is a quarter of the 0.5 s clip, so Damage now stands at 0.75 with the second
    // trigger still waiting.
    Frames(world, 2);
    EXPECT_EQ(log.Count("enter Damage"), 1) << "not entered again";
    EXPECT_TRUE(animator.IsTriggerSet("Damage")) << "a transition that did not fire consumes nothing";
    // Damage runs out (0.5 s), goes to Idle, and the waiting trigger brings it straight back.
    Frames(world, 2);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    Frames(world, 1);
    EXPECT_TRUE(animator.CurrentState().IsName("Damage"));
    EXPECT_EQ(log.Count("enter Damage"), 2);

    // Allowed to re-enter: every step starts the state again.
    animator.SetBool("Stunned", true);
    // The first step leaves Damage for Stun and the next two re-enter it. Each re-entry exits the
    // state before entering it again, and the third entry is still open, hence three enters and
    // two exits.
    Frames(world, 3);
    EXPECT_EQ(log.Count("enter Stun"), 3);
    EXPECT_EQ(log.Count("exit Stun"), 2);
}

// ---------------------------------------------------------------- blends, Play, tags, time

TEST_F(AnimatorTest, PlayDuringABlendSwitchesAtOnceAndEndsTheBlend) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Move", "type": "float"}],
        "states": [
            {"name": "Idle", "loop": true, "clip": {"length": 1, "transforms": [{"path": "Body/ArmR", "position": [{"t": 0, "v": [0, 0, 0]}]}]}},
            {"name": "Run", "loop": true, "clip": {"length": 1, "transforms": [{"path": "Body/ArmR", "position": [{"t": 0, "v": [0, 4, 0]}]}]}},
            {"name": "Attack", "tag": "StandAttack",
             "clip": {"transforms": [{"path": "Body/ArmR", "position": [{"t": 0, "v": [2, 0, 0]}, {"t": 1, "v": [4, 0, 0]}]}]}}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "greater": 0.1}], "blend": 0.5}]})"));
    Animator& animator = *rig.animator;
    Transform& arm = rig.arm->GetTransform();
    animator.SetFloat("Move", 1.0f);
    Frames(world, 1);
    ASSERT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.NextState().IsName("Run"));
    // The blend lasts 0.5 s and its first step counts: 0.125 / 0.5 is a quarter, and a quarter of
    // 4 is 1.0. The second step makes it half, 2.0.
    EXPECT_NEAR(arm.LocalPosition().y, 1.0f, 1e-5f);  // a quarter of the way
    Frames(world, 1);
    EXPECT_NEAR(arm.LocalPosition().y, 2.0f, 1e-5f);

    // No step runs between Play and the checks below, so the switch, the end of the blend and the
    // first pose must all have happened inside the call.
    EXPECT_TRUE(animator.Play("Attack"));
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FALSE(animator.NextState().IsValid());
    EXPECT_TRUE(animator.CurrentState().IsTag("StandAttack"));
    EXPECT_FLOAT_EQ(animator.CurrentState().normalizedTime, 0.0f);
    EXPECT_NEAR(arm.LocalPosition().x, 2.0f, 1e-5f) << "the new state's first pose is written at once";
    EXPECT_NEAR(arm.LocalPosition().y, 0.0f, 1e-5f);
    // Steps after Play must not pick the dropped blend up again and drift towards Run.
    Frames(world, 2);
    EXPECT_TRUE(animator.CurrentState().IsName("Attack"));
    EXPECT_FALSE(animator.IsInTransition());
}

// While a blend runs, CurrentState is still the state being left and NextState the one being
// entered; only when the blend ends does the target become current. Code that asks for a tag
// therefore sees the old state's tag throughout the blend.
TEST_F(AnimatorTest, DuringABlendTheSourceStateAnswersTagQueries) {
    auto rig = MakeRig(world, Controller(R"({
        "states": [{"name": "Attack", "tag": "StandAttack", "clip": {"length": 0.5}}, {"name": "Idle", "loop": true},
                   {"name": "Charge", "tag": "Skill"}, {"name": "Cast", "tag": "SKill"}],
        "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 1, "blend": 0.25}]})"));
    Animator& animator = *rig.animator;
    Frames(world, 5);  // at 1.0 after four steps; the blend starts in the fifth
    ASSERT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.CurrentState().IsTag("StandAttack"));
    EXPECT_TRUE(animator.NextState().IsName("Idle"));
    // The source keeps playing under the blend and its time is not held at 1: five steps of 0.125
    // s on a 0.5 s clip give 1.25.
    EXPECT_FLOAT_EQ(animator.CurrentState().normalizedTime, 1.25f);
    // The blend of 0.25 s takes two steps, the fifth and this sixth one, which completes it.
    Frames(world, 1);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_FALSE(animator.CurrentState().IsTag("StandAttack"));
    // Idle has no clip, so its time counts against a length of one second: two steps give 0.25.
    EXPECT_FLOAT_EQ(animator.CurrentState().normalizedTime, 0.25f) << "the target played during the blend";

    animator.Play("Cast");
    // Tags compare by exact case, so "SKill" and "Skill" are two different tags.
    EXPECT_TRUE(animator.CurrentState().IsTag("SKill"));
    EXPECT_FALSE(animator.CurrentState().IsTag("Skill"));
}

// The time is not wrapped or clamped: its whole part counts the passes, even for a state that does
// not loop. Speed multiplies it, and a state without a clip counts as one second long.
TEST_F(AnimatorTest, NormalizedTimeIsTimeInStateOverClipLength) {
    struct Case {
        const char* state;
        float expected;  // after 10 steps, 1.25 s
    };
    auto rig = MakeRig(world, Controller(R"({
        "states": [{"name": "Loop", "loop": true, "clip": {"length": 0.5}},
                   {"name": "Fast", "loop": true, "speed": 2, "clip": {"length": 1}},
                   {"name": "Once", "clip": {"length": 0.5}}, {"name": "Empty"}]})"));
    // Ten steps are 1.25 s. Loop and Once divide that by 0.5, Fast doubles it over a length of 1,
    // and Empty divides by 1.
    for (const Case& c : {Case{"Loop", 2.5f}, Case{"Fast", 2.5f}, Case{"Once", 2.5f}, Case{"Empty", 1.25f}}) {
        // Play starts the state from time 0, so the cases do not add up although they share one
        // rig.
        rig.animator->Play(c.state);
        Frames(world, 10);
        EXPECT_TRUE(rig.animator->CurrentState().IsName(c.state));
        EXPECT_FLOAT_EQ(rig.animator->CurrentState().normalizedTime, c.expected) << c.state;
    }
}

// ---------------------------------------------------------------- hooks

TEST_F(AnimatorTest, AHookEntersOncePerEntryAndItsUpdatesSeeTheTimeRise) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Throw", "type": "trigger"}],
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Throw", "loop": true, "clip": {"length": 1},
                    "hooks": [{"type": "LoggingHook", "label": "Throw"}, {"type": "ReleaseHook", "timePoint": 0.9}]}],
        "transitions": [{"from": "Idle", "to": "Throw", "conditions": [{"parameter": "Throw"}]},
                        {"from": "Throw", "to": "Idle", "exitTime": 2.5}]})"));
    test::Recorder& log = *rig.recorder;
    rig.animator->SetTrigger("Throw");
    // The first step enters Throw and already advances it, so twenty steps bring it to 2.5 and the
    // twenty-first takes the exit.
    Frames(world, 21);  // two and a half passes, then out
    EXPECT_TRUE(rig.animator->CurrentState().IsName("Idle"));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter Throw", "Release", "exit Throw"}))
        << "released once although the loop passed 0.9 twice";
    // One update for each step spent in Throw; the step that leaves gives it none. The first
    // update comes in the step of entry, at 0.125 and not at 0.
    ASSERT_EQ(log.updates.size(), 20u);
    EXPECT_FLOAT_EQ(log.updates.front().second, kStep);
    EXPECT_FLOAT_EQ(log.updates.back().second, 2.5f);
    // The times rise across the loop's wraps as well, which is what lets a hook compare against a
    // time point without watching for a jump back.
    for (std::size_t i = 1; i < log.updates.size(); ++i)
        EXPECT_GT(log.updates[i].second, log.updates[i - 1].second);

    rig.animator->SetTrigger("Throw");
    // Eight steps reach 1.0, the first update at or after 0.9 (the seventh stands at 0.875), so
    // the second release has just happened.
    Frames(world, 8);
    EXPECT_EQ(log.Count("enter Throw"), 2);
    EXPECT_EQ(log.Count("Release"), 2) << "each entry arms the hook again";
}

// The controller is shared between the copies, while the hook objects, and with them actionDone,
// must belong to one animator each. Shared hooks would let the first enemy's release use up the
// second one's.
TEST_F(AnimatorTest, EachAnimatorHasItsOwnHooksAndState) {
    auto controller = Controller(R"({
        "parameters": [{"name": "Throw", "type": "trigger"}],
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Throw", "clip": {"length": 1}, "hooks": [{"type": "ReleaseHook", "timePoint": 0.5}]}],
        "transitions": [{"from": "Idle", "to": "Throw", "conditions": [{"parameter": "Throw"}]}]})");
    // The template carries its own Recorder, so each instance logs its calls separately.
    auto source = world.CreateTemplate("Enemy");
    source->CreateChild("Body");
    source->AddComponent<test::Recorder>();
    source->AddComponent<Animator>(controller);
    SceneObject& a = world.Instantiate(*source);
    SceneObject& b = world.Instantiate(*source);
    Animator& first = *a.GetComponent<Animator>();
    Animator& second = *b.GetComponent<Animator>();
    EXPECT_EQ(first.Controller(), second.Controller());

    first.SetTrigger("Throw");
    // The first enemy starts two steps ahead. After the next two steps it stands at 0.5 and
    // releases while the second is at 0.25; two more bring the second to 0.5, and the first must
    // not release again.
    Frames(world, 2);
    second.SetTrigger("Throw");
    Frames(world, 2);
    EXPECT_EQ(a.GetComponent<test::Recorder>()->Count("Release"), 1);
    EXPECT_EQ(b.GetComponent<test::Recorder>()->Count("Release"), 0) << "its own hook is still before 0.5";
    Frames(world, 2);
    EXPECT_EQ(b.GetComponent<test::Recorder>()->Count("Release"), 1);
    EXPECT_EQ(a.GetComponent<test::Recorder>()->Count("Release"), 1);
}

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, EventsCallEveryBehaviourWithTheOperationOncePerPassCrossed) {
    auto rig = MakeRig(world, Controller(R"({
        "states": [{"name": "Swing", "loop": true, "clip": {"length": 1, "events": [
            {"t": 0, "operation": "Ping"}, {"t": 0.25, "operation": "Hit", "int": 1}, {"t": 0.75, "operation": "Hit", "int": 0}]}}]})"));
    auto& other = rig.root->AddComponent<test::Recorder>();
    rig.root->AddComponent<test::Bystander>();
    // The event at 0 fires twice in these eight steps: in the first step, which includes its
    // starting time, and at 1.0, where the second pass begins.
    Frames(world, 8);  // one pass, up to the wrap at 1.0, which starts the next
    const std::vector<std::string> onePass{"Ping", "Hit(1)", "Hit(0)", "Ping"};
    EXPECT_EQ(rig.recorder->calls, onePass);
    EXPECT_EQ(other.calls, onePass);

    // A single tick from 1.0 to 3.0 passes 1.25, 1.75, 2.0, 2.25, 2.75 and 3.0, so six calls are
    // added in time order and none is merged or dropped.
    world.Tick(2.0);  // a long frame: two more passes
    const std::vector<std::string> threePasses{"Ping",   "Hit(1)", "Hit(0)", "Ping",   "Hit(1)",
                                               "Hit(0)", "Ping",   "Hit(1)", "Hit(0)", "Ping"};
    EXPECT_EQ(rig.recorder->calls, threePasses);
}

// One tick of 1 s passes both events, so the second is already due when the first destroys the
// object. The animator has to notice this between two events and stop.
TEST_F(AnimatorTest, AnEventThatDestroysTheObjectEndsTheStep) {
    auto rig = MakeRig(world, Controller(R"({
        "states": [{"name": "Die", "clip": {"length": 1, "events": [{"t": 0.25, "operation": "DestroyOwner"},
                                                                    {"t": 0.5, "operation": "Ping"}]}}]})"));
    std::vector<std::string> calls;
    // The Recorder goes away with its object, so the calls are read from this list and not through
    // the rig, whose pointers are no longer valid after the tick.
    rig.recorder->sink = &calls;
    world.Tick(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"DestroyOwner"});
    // The destroyed animator must also be gone from the system's list, and the two frames below
    // check that stepping on without it works.
    EXPECT_EQ(world.GetService<AnimationSystem>().AnimatorCount(), 0u);
    Frames(world, 2);
}

// ---------------------------------------------------------------- poses

TEST_F(AnimatorTest, ClipsPoseChildPartsAndFieldsAndOtherStatesRestoreTheRest) {
    auto rig = MakeRig(world, Controller(R"({
        "states": [{"name": "Raise", "clip": {"length": 1,
                       "transforms": [{"path": "Body/ArmR", "tangents": "linear",
                                       "position": [{"t": 0, "v": [0.5, 1.5, 0]}, {"t": 1, "v": [0.5, 2.5, 0]}],
                                       "rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [-90, 0, 0]}]}],
                       "properties": [{"path": "Body", "component": "TestLight", "field": "intensity", "tangents": "linear",
                                       "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 8}]}]}},
                   {"name": "Rest"}]})"));
    auto& light = rig.root->FindChild("Body")->AddComponent<test::TestLight>();
    Transform& arm = rig.arm->GetTransform();
    // Four steps reach the middle of the clip: y is halfway from 1.5 to 2.5, the turn is half of
    // -90 degrees, and the intensity is half of 8.
    Frames(world, 4);
    EXPECT_NEAR(arm.LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_LT(AngleBetween(arm.LocalRotation(), Euler(-45, 0, 0)), 0.01f);
    EXPECT_NEAR(light.intensity, 4.0f, 1e-5f);

    // Rest has no clip, so everything Raise touched returns to its earlier value within the call:
    // y to 1.5, no rotation, and the intensity to the field's initial 1.0.
    rig.animator->Play("Rest");
    EXPECT_NEAR(arm.LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_LT(AngleBetween(arm.LocalRotation(), kQuatIdentity), 0.01f);
    EXPECT_FLOAT_EQ(light.intensity, 1.0f);

    // A part moved under another parent (a thrown weapon) is no longer the animator's.
    rig.animator->Play("Raise");
    arm.SetParent(&rig.root->GetTransform(), true);
    // Read after the change of parent, which may alter the local position itself; from here on the
    // animator must leave it alone.
    const Vec3 before = arm.LocalPosition();
    Frames(world, 2);
    EXPECT_EQ(arm.LocalPosition(), before);
    // Losing the arm does not stop the other tracks: two steps of the restarted clip give a
    // quarter of 8.
    EXPECT_NEAR(light.intensity, 2.0f, 1e-5f);
}

// Switching off discards the current state but not the parameters. Run is played first so that
// returning to Idle can be told apart from merely continuing.
TEST_F(AnimatorTest, SwitchingTheObjectOffAndOnStartsTheDefaultStateAgain) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Move", "type": "float"}],
        "states": [{"name": "Idle", "hooks": [{"type": "LoggingHook", "label": "Idle"}]}, {"name": "Run"}]})"));
    Frames(world, 1);
    rig.animator->SetFloat("Move", 0.75f);
    rig.animator->Play("Run");
    Frames(world, 2);
    rig.root->SetActive(false);
    Frames(world, 2);
    rig.root->SetActive(true);
    // Checked before the next step: the default state is current as soon as the object is active
    // again.
    EXPECT_TRUE(rig.animator->CurrentState().IsName("Idle"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Move"), 0.75f) << "parameters are kept";
    Frames(world, 1);
    // One entry from the first start and one from the restart.
    EXPECT_EQ(rig.recorder->Count("enter Idle"), 2);
}

// ---------------------------------------------------------------- copies

TEST_F(AnimatorTest, ACopyOfAPlayingAnimatorAndClipPlayerKeepsTheirAssetsAndStartsAfresh) {
    auto rig = MakeRig(world, Controller(R"({
        "parameters": [{"name": "Move", "type": "float", "default": 0.25}, {"name": "Go", "type": "bool"},
                       {"name": "Hit", "type": "trigger"}],
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Walk", "loop": true, "hooks": [{"type": "LoggingHook", "label": "walk"}],
                    "clip": {"length": 1, "transforms": [{"path": "Body/ArmR",
                             "rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [-90, 0, 0]}]}]}}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "is": true}]}]})"));
    // Track paths are relative to the player's object, and the empty path names that object, hence
    // the TestLight on the root.
    auto clip = std::make_shared<AnimationClip>("glow");
    clip->AddPropertyTrack({"", "TestLight", "intensity", AnimationCurve({{0.0f, 0.0f}, {1.0f, 4.0f}})});
    rig.root->AddComponent<test::TestLight>();
    auto& glow = rig.root->AddComponent<ClipPlayer>();
    glow.loop = true;
    glow.speed = 2.0f;
    glow.SetClip(clip);
    glow.Play();
    Animator& animator = *rig.animator;
    animator.SetFloat("Move", 0.9f);
    animator.SetBool("Go", true);
    // No transition tests Hit, so it is still set on the original when the copy is made; a copy
    // that took over the trigger would show it.
    animator.SetTrigger("Hit");
    Frames(world, 3);
    ASSERT_TRUE(animator.CurrentState().IsName("Walk"));
    ASSERT_TRUE(glow.IsPlaying());

    SceneObject& copy = kelm_test::CopyKeepingFields(world, *rig.root);
    auto* copied = copy.GetComponent<Animator>();
    EXPECT_EQ(copied->Controller(), animator.Controller());
    EXPECT_FLOAT_EQ(copied->GetFloat("Move"), 0.25f) << "the defaults, not the original's values";
    EXPECT_FALSE(copied->GetBool("Go"));
    EXPECT_FALSE(copied->IsTriggerSet("Hit"));
    EXPECT_FALSE(copied->CurrentState().IsName("Walk"));
    const auto* player = copy.GetComponent<ClipPlayer>();
    // The same clip object, not an equal one: the pointers are compared.
    EXPECT_EQ(player->Clip(), clip.get());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0.0);

    // Switched on, the copy plays its own state machine on its own parts, with its own hooks.
    copy.GetComponent<test::Recorder>()->calls.clear();  // the test's recorder copies its log
    // The copy's parent is what gets switched on, and until then the copy has not been playing.
    copy.Parent()->SetActive(true);
    copied->SetBool("Go", true);
    // The first step enters Walk and the second brings it to 0.25 s, enough to turn the arm
    // visibly.
    Frames(world, 2);
    EXPECT_TRUE(copied->CurrentState().IsName("Walk"));
    EXPECT_EQ(copy.GetComponent<test::Recorder>()->Count("enter walk"), 1);
    // Still the original's single entry: the copy's hook logged to the copy's own Recorder.
    EXPECT_EQ(rig.recorder->Count("enter walk"), 1);
    const Transform& arm = copy.FindChild("Body/ArmR")->GetTransform();
    // The copy's own arm has turned, so its animator found the parts below its own root and not
    // those of the original.
    EXPECT_GT(AngleBetween(arm.LocalRotation(), kQuatIdentity), 1.0f);
}

}  // namespace
}  // namespace engine
