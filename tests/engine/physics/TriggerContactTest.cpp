#include "engine/core/Ref.h"
#include "engine/physics/CharacterMover.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

class TriggerContactTest : public PhysicsFixture {
protected:
    // A trigger sphere at the origin and a solid box whose near face lies inside it.
    void SetUp() override {
        zone = &AddSphere("Zone", {0, 0, 0}, 0.5f, /*trigger*/ true);
        crate = &AddBox("Crate", {0.9f, 0, 0}, {1, 1, 1});
        zoneLog = &zone->AddComponent<ContactLog>();
        crateLog = &crate->AddComponent<ContactLog>();
    }

    SphereCollider& ZoneSphere() { return *zone->GetComponent<SphereCollider>(); }

    SceneObject* zone = nullptr;
    SceneObject* crate = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* crateLog = nullptr;
};

TEST_F(TriggerContactTest, BothSidesHearOnceWhileTheOverlapLasts) {
    Step(5);
    EXPECT_EQ(zoneLog->contacts, Log{"Crate"});
    EXPECT_EQ(crateLog->contacts, Log{"Zone"});
}

TEST_F(TriggerContactTest, AnOverlapThatEndsAndBeginsAgainReportsAgain) {
    Step();
    crate->GetTransform().SetPosition({3, 0, 0});
    Step(2);
    crate->GetTransform().SetPosition({0.9f, 0, 0});
    Step(2);
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Crate"}));
}

TEST_F(TriggerContactTest, ACollidingPairOfSolidsIsNoContact) {
    ZoneSphere().isTrigger = false;
    Step(3);
    EXPECT_TRUE(zoneLog->contacts.empty());
    EXPECT_TRUE(crateLog->contacts.empty());
}

TEST_F(TriggerContactTest, DisablingAndEnablingEitherSideWhileOverlappingReportsAgain) {
    Step();
    for (Collider* side : {static_cast<Collider*>(&ZoneSphere()), crate->GetComponent<Collider>()}) {
        side->SetEnabled(false);
        Step();
        side->SetEnabled(true);
        Step();
    }
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Crate", "Crate"}));
    EXPECT_EQ(crateLog->contacts, (Log{"Zone", "Zone", "Zone"}));
}

TEST_F(TriggerContactTest, AGrowingSphereReportsOnlyWhatItNewlyReaches) {
    AddBox("Far", {2.0f, 0, 0}, {1, 1, 1});
    Step();
    ZoneSphere().radius = 1.6f;
    Step(2);
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Far"}));
    // Switched off, resized and switched on again over both: both are new contacts.
    ZoneSphere().SetEnabled(false);
    ZoneSphere().radius = 1.7f;
    ZoneSphere().center = {0.1f, 0, 0};
    ZoneSphere().SetEnabled(true);
    Step();
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Far", "Crate", "Far"}));
}

TEST_F(TriggerContactTest, ASphereShrunkAwayAndGrownBackReportsAgain) {
    Step();
    ZoneSphere().radius = 0.2f;
    Step();
    ZoneSphere().radius = 0.5f;
    Step();
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Crate"}));
}

TEST_F(TriggerContactTest, CollidersUnderOneRootNeverContact) {
    SceneObject& hand = crate->CreateChild("Hand");
    auto& weapon = hand.AddComponent<SphereCollider>();
    weapon.isTrigger = true;
    weapon.radius = 2.0f;  // covers the crate it belongs to, and the zone
    Step(2);
    EXPECT_EQ(crateLog->contacts, Log{"Zone"});
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Hand"}));
    // Re-parented under the zone's root, the hand leaves the zone and meets its old root.
    zoneLog->contacts.clear();
    hand.GetTransform().SetParent(&zone->GetTransform());
    Step(2);
    EXPECT_TRUE(zoneLog->contacts.empty());
    EXPECT_EQ(crateLog->contacts, (Log{"Zone", "Hand"}));
}

TEST_F(TriggerContactTest, AColliderOnAnInactiveObjectTakesNoPartUntilActive) {
    crate->SetActive(false);
    Step(3);
    EXPECT_TRUE(zoneLog->contacts.empty());
    crate->SetActive(true);
    Step();
    EXPECT_EQ(zoneLog->contacts, Log{"Crate"});
}

TEST_F(TriggerContactTest, TheLayerMatrixRulesOutPairsOfLayers) {
    PhysicsSettings settings;
    settings.SetLayersContact(8, 9, false);
    physics.SetSettings(settings);
    zone->SetLayer(8);
    struct Case {
        int crateLayer;
        bool contacts;
    };
    for (const Case& c : {Case{9, false}, Case{10, true}, Case{8, true}}) {
        crate->SetActive(false);
        Step();
        zoneLog->contacts.clear();
        crate->SetLayer(c.crateLayer);
        crate->SetActive(true);
        Step();
        EXPECT_EQ(zoneLog->contacts.size(), c.contacts ? 1u : 0u) << "layer " << c.crateLayer;
    }
    // A layer changed while overlapping is seen too: the pair ends, and begins again when allowed.
    crate->SetLayer(9);
    Step();
    crate->SetLayer(10);
    Step();
    EXPECT_EQ(zoneLog->contacts.size(), 2u);
}

// Destroys the other side's object on contact.
class Smasher : public BehaviourOf<Smasher> {
public:
    int calls = 0;
    void OnTriggerContact(Collider& other) override {
        ++calls;
        GetWorld().Destroy(other.Owner());
    }
};

TEST_F(TriggerContactTest, AHandlerMayDestroyTheOtherSide) {
    // Two triggers meet the crate in the same step; the first to hear destroys it.
    SceneObject& second = AddSphere("Second", {1.2f, 0, 0}, 0.5f, true);
    auto& secondLog = second.AddComponent<ContactLog>();
    auto& smasher = zone->AddComponent<Smasher>();
    const Ref<SceneObject> crateRef(crate);
    Step(2);
    EXPECT_EQ(smasher.calls, 1);
    EXPECT_FALSE(crateRef);
    // The crate's own behaviours, and the second trigger's view of it, died with it.
    EXPECT_TRUE(secondLog.contacts.empty());
}

TEST_F(TriggerContactTest, DisabledBehavioursHearNothing) {
    crateLog->SetEnabled(false);
    Step();
    EXPECT_TRUE(crateLog->contacts.empty());
    EXPECT_EQ(zoneLog->contacts, Log{"Crate"});
}

TEST_F(TriggerContactTest, TheMoversCapsuleIsItsCharactersCollider) {
    SceneObject& hero = world.CreateObject("Hero");
    // The capsule (y -1.5 to 0.5) reaches into the zone and stays clear of the crate.
    hero.GetTransform().SetPosition({-0.3f, -1.5f, -0.7f});
    hero.AddComponent<CharacterMover>();
    auto& heroLog = hero.AddComponent<ContactLog>();
    Step();
    EXPECT_EQ(heroLog.contacts, Log{"Zone"});
    EXPECT_EQ(zoneLog->contacts, (Log{"Crate", "Hero"}));
}

TEST_F(TriggerContactTest, ASyncBetweenStepsReportsNothingAndLosesNothing) {
    Step();
    zoneLog->contacts.clear();
    // Made and grown in one frame onto a mover, then synced early, as a navigation bake does.
    SceneObject& hero = world.CreateObject("Hero");
    hero.GetTransform().SetPosition({0, 2, 0});
    auto& heroLog = hero.AddComponent<ContactLog>();
    hero.AddComponent<CharacterMover>();
    SceneObject& blade = AddSphere("Blade", {0, 3, 0}, 0.1f, /*trigger*/ true);
    blade.GetComponent<SphereCollider>()->radius = 0.5f;
    physics.SyncColliders();
    EXPECT_TRUE(heroLog.contacts.empty()) << "contacts wait for the step";
    Step(2);
    EXPECT_EQ(heroLog.contacts, Log{"Blade"});
    EXPECT_TRUE(zoneLog->contacts.empty());
}

TEST_F(TriggerContactTest, NothingIsReportedWhileTimeStands) {
    world.SetTimeScale(0.0f);
    Step(3);
    EXPECT_TRUE(zoneLog->contacts.empty());
    world.SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(zoneLog->contacts, Log{"Crate"});
}

}  // namespace
}  // namespace engine::test
