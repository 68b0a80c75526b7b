/*
 * Checks how objects die and how templates are copied into the world. The destroy tests hold both
 * plain C++ references and Ref handles to an object, so they can tell apart the moment it counts
 * as dead and the later moment its storage is freed. The template tests build an object tree
 * outside normal play, set fields and references in it, instantiate it and compare the copy with
 * what was set. Weapon and Holder list their fields by name, and those fields are what the copy
 * test compares.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine::testing {
namespace {

// Two components of a template that point at each other and at a child.
class Weapon : public BehaviourOf<Weapon> {
public:
    float damage = 1.0f;
    Ref<SceneObject> holder;
    static void DeclareFields(FieldBuilder<Weapon>& f) {
        f.Add("damage", &Weapon::damage).Add("holder", &Weapon::holder);
    }
};

class Holder : public BehaviourOf<Holder> {
public:
    Ref<Weapon> weapon;
    Ref<Transform> hand;
    Ref<SceneObject> outside;
    std::vector<Ref<SceneObject>> marks;
    static void DeclareFields(FieldBuilder<Holder>& f) {
        f.Add("weapon", &Holder::weapon)
            .Add("hand", &Holder::hand)
            .Add("outside", &Holder::outside)
            .Add("marks", &Holder::marks);
    }
};

class TemplateTest : public WorldTest {
protected:
    void SetUp() override {
        // This runs before each template test, while the registry is shared by the whole process,
        // so Register has to accept the same name and type again.
        ComponentRegistry::Instance().Register<Weapon>("TestWeapon");
        ComponentRegistry::Instance().Register<Holder>("TestHolder");
    }
};

using DestroyTest = WorldTest;

TEST_F(DestroyTest, ADestroyedObjectIsDeadForEveryTestAtOnce) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetTag("Enemy");
    SceneObject& child = world.CreateObject("Child", &parent);
    auto& r = child.AddComponent<Recorder>(&log, "child");
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> recorderRef(r);
    Step();
    // Drops the create, enable, start and update entries, so that the comparison below sees only
    // what Destroy itself causes. The Recorder sits on the child, which shows that destroying a
    // parent reaches its children.
    log.clear();
    world.Destroy(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"child:OnDisable", "child:OnDestroy"}));
    EXPECT_FALSE(parent.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(r.IsAlive());
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(world.Find("Parent"), nullptr);
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), nullptr);
    // This step frees the objects, so parent, child and r must not be touched after it. The Ref
    // handles can still be tested.
    Step();
    EXPECT_EQ(CountOf("child:Update"), 0u) << "no further callbacks";
    EXPECT_EQ(world.ObjectCount(), 0u) << "freed at the end of the frame";
    EXPECT_FALSE(parentRef) << "still dead after it is freed";
}

TEST_F(DestroyTest, ADelayedDestroyWaitsForGameTime) {
    SceneObject& object = world.CreateObject("A");
    world.Destroy(object, 2.0f);
    // 114 frames reach 1.9 s; twelve more pass the due time of 2.0 s, which is frame 120.
    StepSeconds(1.9);
    EXPECT_TRUE(object.IsAlive());
    StepSeconds(0.2);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(TemplateTest, InstantiateCopiesFieldsAndRewritesReferencesInsideTheCopy) {
    auto root = world.CreateTemplate("Knight");
    SceneObject& hand = root->CreateChild("Hand");
    hand.GetTransform().SetLocalPosition({0.5f, 1.0f, 0.0f});
    SceneObject& outsider = world.CreateObject("Outsider");
    auto& weapon = hand.AddComponent<Weapon>();
    weapon.damage = 7.0f;
    weapon.holder = Ref<SceneObject>(root.get());
    auto& holder = root->AddComponent<Holder>();
    holder.weapon = Ref<Weapon>(weapon);
    holder.hand = Ref<Transform>(hand.GetTransform());
    holder.outside = Ref<SceneObject>(outsider);
    // One entry points into the template and one outside it, so a list has to be rewritten element
    // by element: the first must lead to the copied hand, the second must stay as it is.
    holder.marks = {Ref<SceneObject>(hand), Ref<SceneObject>(outsider)};
    // Ownership moves to the template store and root is empty afterwards, so the template is
    // fetched by name from here on.
    world.Templates().Add(std::move(root));

    SceneObject& copy = world.Instantiate(world.Templates().Get("Knight"), {10, 0, 5}, Euler(0, 90, 0));
    auto* copiedHolder = copy.GetComponent<Holder>();
    auto* copiedWeapon = copy.FindChild("Hand")->GetComponent<Weapon>();
    ASSERT_NE(copiedHolder, nullptr);
    ASSERT_NE(copiedWeapon, nullptr);
    EXPECT_GT(copy.Id(), 0);
    EXPECT_EQ(copiedWeapon->damage, 7.0f);
    EXPECT_EQ(copiedHolder->weapon.Get(), copiedWeapon);
    EXPECT_EQ(copiedWeapon->holder.Get(), &copy);
    EXPECT_EQ(copiedHolder->hand.Get(), &copy.FindChild("Hand")->GetTransform());
    EXPECT_EQ(copiedHolder->outside.Get(), &outsider) << "references outside the copy stay";
    EXPECT_EQ(copiedHolder->marks[0].Get(), copy.FindChild("Hand"));
    EXPECT_EQ(copiedHolder->marks[1].Get(), &outsider);
    // The 90 degree turn about y takes the hand's local x offset of 0.5 to -0.5 along z, so (10,
    // 0, 5) plus the turned offset gives (10, 1, 4.5).
    const Vec3 handAt = copy.FindChild("Hand")->GetTransform().Position();
    EXPECT_NEAR(handAt.x, 10.0f, 1e-4f);
    EXPECT_NEAR(handAt.z, 4.5f, 1e-4f);
    EXPECT_NEAR(handAt.y, 1.0f, 1e-4f);
}

TEST_F(TemplateTest, TemplatesGetNoLifecycleAndCopiesGetAllOfIt) {
    auto root = world.CreateTemplate("Thing");
    root->AddComponent<Recorder>(&log, "thing");
    EXPECT_TRUE(log.empty());
    EXPECT_LT(root->Id(), 0);
    // The copy logs under the label "thing" too, so the log pointer and label reach it although
    // Recorder declares no fields for them.
    world.Instantiate(*root);
    EXPECT_EQ(log, (std::vector<std::string>{"thing:OnCreate", "thing:OnEnable"}));
}

TEST_F(TemplateTest, AnInactiveTemplateRootGivesAnInactiveCopy) {
    auto root = world.CreateTemplate("Sleeper");
    root->SetActive(false);
    root->AddComponent<Recorder>(&log, "sleeper");
    SceneObject& copy = world.Instantiate(*root);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(log.empty());
    copy.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"sleeper:OnCreate", "sleeper:OnEnable"}));
}

}  // namespace
}  // namespace engine::testing
