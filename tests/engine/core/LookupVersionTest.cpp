/*
 * Checks the counter that World::LookupVersion returns, by which a holder of an earlier lookup
 * result can tell that the answer may have changed. The tests read the version, do something to
 * the world and read it again: changes to objects, tags, parents or components must move it, while
 * lookups, poses, enabled flags and plain frames must not. The last two tests cover changes that
 * take effect later than the call that asks for them, at the close of a build scope and when a
 * timed destroy falls due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"

namespace engine::testing {
namespace {

class Plain : public BehaviourOf<Plain> {};

// A panel with a button under it, an enemy with a body part, and an object apart.
class LookupVersionTest : public WorldTest {
protected:
    LookupVersionTest()
        : panel(world.CreateObject("Panel")),
          button(panel.CreateChild("Button")),
          enemy(world.CreateObject("Enemy")),
          part(enemy.CreateChild("Part")),
          apart(world.CreateObject("Apart")) {
        enemy.SetTag("Enemy");
        part.AddComponent<Plain>();
    }

    SceneObject& panel;
    SceneObject& button;
    SceneObject& enemy;
    SceneObject& part;
    SceneObject& apart;
};

struct Change {
    const char* what;
    std::function<void(World&, SceneObject& button, SceneObject& part, SceneObject& apart)> make;
};

// Every change that can alter what Find, FindWithTag, FindAllWithTag, FindChild or the component
// getters answer.
TEST_F(LookupVersionTest, EveryChangeALookupCanSeeMovesTheVersion) {
    // The changes run in this order on one world, each starting from what the former ones left.
    // The destroyed component needs the part to still hold its Plain, and the part itself goes
    // last because the entries before it use it.
    const std::vector<Change> changes = {
        {"a new root", [](World& w, SceneObject&, SceneObject&, SceneObject&) { w.CreateObject("New"); }},
        {"a new child", [](World&, SceneObject& b, SceneObject&, SceneObject&) { b.CreateChild("Label"); }},
        {"a rename", [](World&, SceneObject& b, SceneObject&, SceneObject&) { b.SetName("Other"); }},
        {"a new tag", [](World&, SceneObject&, SceneObject&, SceneObject& a) { a.SetTag("Enemy"); }},
        {"a deactivation", [](World&, SceneObject& b, SceneObject&, SceneObject&) { b.SetActive(false); }},
        {"a new parent", [](World&, SceneObject&, SceneObject& p,
                            SceneObject& a) { p.GetTransform().SetParent(&a.GetTransform()); }},
        {"a new component",
         [](World&, SceneObject&, SceneObject&, SceneObject& a) { a.AddComponent<Plain>(); }},
        {"a copy", [](World& w, SceneObject&, SceneObject& p, SceneObject&) { w.Instantiate(p); }},
        {"a destroyed component",
         [](World& w, SceneObject&, SceneObject& p, SceneObject&) { w.Destroy(*p.GetComponent<Plain>()); }},
        {"a destroyed object", [](World& w, SceneObject&, SceneObject& p, SceneObject&) { w.Destroy(p); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::uint64_t before = world.LookupVersion();
        change.make(world, button, part, apart);
        // No frame runs between the change and this check, so even a destroy has to move the
        // version within the call. Only a difference is asked for, not a step of one.
        EXPECT_NE(world.LookupVersion(), before);
    }
}

TEST_F(LookupVersionTest, LookupsPosesFramesAndEnabledFlagsLeaveItAlone) {
    // Read after the fixture has built its objects, so their creation doesn't count.
    const std::uint64_t before = world.LookupVersion();
    EXPECT_EQ(world.Find("Panel/Button"), &button);
    EXPECT_EQ(world.FindWithTag("Enemy"), &enemy);
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(enemy.GetComponentsInChildren<Plain>().size(), 1u);
    part.GetTransform().SetPosition(Vec3(1, 2, 3));
    part.GetComponent<Plain>()->SetEnabled(false);
    Step(3);
    EXPECT_EQ(world.LookupVersion(), before);
}

// Objects of a group come into the hierarchy (active, their components live) only as it closes.
TEST_F(LookupVersionTest, AGroupBuiltTogetherMovesItAgainAsItComesIntoPlay) {
    std::uint64_t built = 0;
    {
        World::BuildScope scope(world);
        world.CreateObject("Held").AddComponent<Plain>();
        // Read inside the scope, after the object and its component were added. A later difference
        // can therefore come only from the closing of the group.
        built = world.LookupVersion();
    }
    EXPECT_NE(world.LookupVersion(), built);
}

TEST_F(LookupVersionTest, ADueTimedDestroyMovesItInTheFrameItTakesEffect) {
    world.Destroy(apart, 0.5f);
    // Read after the call to Destroy, so this test leaves open whether asking for the timed
    // destroy moves the version too.
    const std::uint64_t before = world.LookupVersion();
    Step(10);
    EXPECT_EQ(world.LookupVersion(), before);
    // Added to the ten frames already run, this half second carries the world past the due time.
    StepSeconds(0.5);
    EXPECT_NE(world.LookupVersion(), before);
    EXPECT_EQ(world.Find("Apart"), nullptr);
}

}  // namespace
}  // namespace engine::testing
