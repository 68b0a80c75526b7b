/*
 * Checks when lifecycle callbacks run and in what order. Recorder components write their callbacks
 * to one shared log, and the tests compare it with the full expected sequence, so an extra
 * callback fails as surely as a missing one. Create and enable come at once when a component is
 * added to an active object, unless a build scope holds them back; start, update and late update
 * come from stepping the world. The last tests cover lookups by component, tag and path.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;
using LifecycleTest = WorldTest;

TEST_F(LifecycleTest, CreateEnableStartUpdateLateUpdateInOrder) {
    world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (Log{"a:OnCreate", "a:OnEnable"})) << "create and enable run at once";
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesCreateStartAndUpdateAmongAGroup) {
    {
        // Objects are added in the order late, early, plain, but released by execution order when
        // the scope closes: -5, 0, 10. Without the scope each would be created as soon as it was
        // added.
        World::BuildScope scope(world);
        world.CreateObject("Late").AddComponent<Recorder>(&log, "late", 10);
        world.CreateObject("Early").AddComponent<Recorder>(&log, "early", -5);
        world.CreateObject("Plain").AddComponent<Recorder>(&log, "plain");
        EXPECT_TRUE(log.empty()) << "a build scope holds every callback";
    }
    // Each component gets its create and enable as a pair before the next one has its turn. Start,
    // update and late update below instead go through the whole group one callback at a time.
    EXPECT_EQ(log, (Log{"early:OnCreate", "early:OnEnable", "plain:OnCreate", "plain:OnEnable",
                        "late:OnCreate", "late:OnEnable"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"early:Start", "plain:Start", "late:Start", "early:Update", "plain:Update",
                        "late:Update", "early:LateUpdate", "plain:LateUpdate", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, AnObjectCreatedDuringAFrameStartsInTheNextOne) {
    auto& maker = world.CreateObject("Maker").AddComponent<Recorder>(&log, "maker");
    maker.onUpdate = [this](Recorder& self) {
        world.CreateObject("Child").AddComponent<Recorder>(&log, "child");
        self.onUpdate = nullptr;
    };
    Step();
    // The child is created and enabled in the middle of the maker's update, yet it gets neither an
    // update nor a late update in this frame.
    EXPECT_EQ(log, (Log{"maker:OnCreate", "maker:OnEnable", "maker:Start", "maker:Update", "child:OnCreate",
                        "child:OnEnable", "maker:LateUpdate"}));
    log.clear();
    Step();
    // The child's start comes ahead of the maker's update because waiting starts run before the
    // first update of a frame.
    EXPECT_EQ(log,
              (Log{"child:Start", "maker:Update", "child:Update", "maker:LateUpdate", "child:LateUpdate"}));
}

// Makes one object with a Recorder in the given phase of the next frame, as a trigger contact
// (physics phase) or an input action callback (input phase) would.
class MakerService : public Service {
public:
    explicit MakerService(World& world) : world_(world) {}
    // Called with the phase the frame is in; it acts only in the chosen phase and only while
    // armed.
    void Step(FramePhase phase) override {
        if (!armed || phase != when) return;
        // Disarming makes this a single object, although the same phase comes round again in the
        // next frame.
        armed = false;
        world_.CreateObject("Made").AddComponent<Recorder>(log, "made");
    }
    bool armed = false;
    FramePhase when = FramePhase::Physics;
    // Not owned. It must be set before armed, because the Recorder made in Step writes through it
    // at once.
    std::vector<std::string>* log = nullptr;

private:
    World& world_;
};

class ObjectMadeInAPhaseTest : public WorldTest, public ::testing::WithParamInterface<FramePhase> {};

TEST_P(ObjectMadeInAPhaseTest, StartsInTheNextFrame) {
    // The service is not registered anywhere in the test; asking the world for it is enough to
    // have it built with that world.
    auto& maker = world.GetService<MakerService>();
    maker.log = &log;
    maker.when = GetParam();
    maker.armed = true;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"made:OnCreate", "made:OnEnable"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"made:Start", "made:Update", "made:LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(Phases, ObjectMadeInAPhaseTest,
                         ::testing::Values(FramePhase::Physics, FramePhase::Input, FramePhase::Navigation,
                                           FramePhase::Animation));

TEST_F(LifecycleTest, AnInactiveParentHoldsCreateUntilItBecomesActive) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    SceneObject& child = world.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(&log, "child");
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"child:OnCreate", "child:OnEnable"}));
    // Switching the parent off and on again gives the child one disable and a second enable, but
    // no second create.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(CountOf("child:OnCreate"), 1u) << "create runs once";
    EXPECT_EQ(CountOf("child:OnEnable"), 2u);
    EXPECT_EQ(CountOf("child:OnDisable"), 1u);
}

TEST_F(LifecycleTest, ADisabledBehaviourIsCreatedButNotEnabledOrUpdated) {
    SceneObject& object = world.CreateObject("A");
    {
        // The scope holds the callbacks until the component is disabled. Added without it, the
        // component would already have had its OnEnable before SetEnabled(false) ran.
        World::BuildScope scope(world);
        object.AddComponent<Recorder>(&log, "a").SetEnabled(false);
    }
    Step(2);
    EXPECT_EQ(log, (Log{"a:OnCreate"}));
}

TEST_F(LifecycleTest, ABehaviourDisabledInsideItsOwnUpdateStopsAtOnce) {
    auto& a = world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    auto& b = world.CreateObject("B").AddComponent<Recorder>(&log, "b");
    // Uses up both starts, so that the next log shows only updates and what the hook causes.
    Step();
    // Both behaviours have order 0 and a was added first, so a updates first and can switch b off
    // before b's turn. OnDisable runs inside the SetEnabled call, and neither one reaches its late
    // update.
    a.onUpdate = [&](Recorder& self) {
        self.SetEnabled(false);
        b.SetEnabled(false);
    };
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"a:Update", "a:OnDisable", "b:OnDisable"}))
        << "b is not updated after being disabled";
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    a.onUpdate = nullptr;
    a.SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"a:OnEnable", "a:Update", "a:LateUpdate"})) << "start does not run twice";
}

TEST_F(LifecycleTest, TimeScaleZeroFreezesUpdatesButNotTime) {
    world.CreateObject("A").AddComponent<Recorder>(&log, "a");
    world.SetTimeScale(0.0f);
    log.clear();
    // Start is held back as well as the updates, and comes in the first frame after the scale is
    // restored.
    Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.GetTime().gameTime, 0.0);
    EXPECT_EQ(world.GetTime().frameCount, 3);
    world.SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(log, (Log{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, LookupsFindComponentsOnObjectRootAndByExactTag) {
    SceneObject& root = world.CreateObject("Hero");
    root.SetTag("Player");
    SceneObject& hand = world.CreateObject("Hand", &root);
    // This tag contains "Player", so it tells an exact lookup from a substring match.
    hand.SetTag("PlayerWeapon");
    auto& recorder = root.AddComponent<Recorder>(&log, "hero");
    EXPECT_EQ(hand.GetComponentInRoot<Recorder>(), &recorder);
    EXPECT_EQ(hand.GetComponentInParent<Recorder>(), &recorder);
    EXPECT_EQ(hand.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &recorder);
    EXPECT_EQ(world.FindWithTag("Player"), &root) << "exact tag, not the substring match of contacts";
    EXPECT_EQ(world.FindWithTag("Play"), nullptr);
    EXPECT_TRUE(hand.TagContains("Player"));
    EXPECT_EQ(world.Find("Hero/Hand"), &hand);
    root.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "inactive objects are not found";
}

TEST_F(LifecycleTest, ObjectsOfAGroupBeingBuiltCanBeFoundAlready) {
    // The scope stays open to the end of the test, so the lookups succeed while the callbacks are
    // still held.
    World::BuildScope scope(world);
    SceneObject& hero = world.CreateObject("Hero");
    hero.SetTag("Player");
    world.CreateObject("Hand", &hero);
    EXPECT_EQ(world.FindWithTag("Player"), &hero);
    EXPECT_NE(world.Find("Hero/Hand"), nullptr);
    EXPECT_EQ(world.Find("Hero"), &hero);
}

}  // namespace
}  // namespace engine::testing
