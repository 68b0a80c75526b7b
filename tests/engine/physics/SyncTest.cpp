// The step re-reads a collider's pose only when its transform chain changed: every kind of
// change must still reach the Bullet world, and the grown broad-phase boxes of moving bodies
// must never turn into hits.
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

class SyncTest : public PhysicsFixture {
protected:
    // A trigger sphere at the origin; a crate under a cart, 3 m off, out of its reach.
    void SetUp() override {
        zone = &AddSphere("Zone", {0, 0, 0}, 0.5f, /*trigger*/ true);
        zoneLog = &zone->AddComponent<ContactLog>();
        cart = &world.CreateObject("Cart");
        cart->GetTransform().SetPosition({3, 0, 0});
        crate = &AddBox("Crate", {3, 0, 0}, {1, 1, 1}, 0, false, cart);
        Step(2);
    }

    SceneObject* zone = nullptr;
    ContactLog* zoneLog = nullptr;
    SceneObject* cart = nullptr;
    SceneObject* crate = nullptr;
};

enum class Move { ParentMoved, MovedItself, Grown, Reparented };

class SyncMoveTest : public SyncTest, public ::testing::WithParamInterface<Move> {};

TEST_P(SyncMoveTest, EveryKindOfMoveReachesTheContacts) {
    ASSERT_TRUE(zoneLog->contacts.empty());
    switch (GetParam()) {
        case Move::ParentMoved:
            cart->GetTransform().SetPosition({0.9f, 0, 0});
            break;
        case Move::MovedItself:
            crate->GetTransform().SetLocalPosition({-2.1f, 0, 0});
            break;
        case Move::Grown:
            crate->GetTransform().SetLocalScale({6, 1, 1});
            break;
        case Move::Reparented: {
            SceneObject& dock = world.CreateObject("Dock");
            crate->GetTransform().SetParent(&dock.GetTransform(), false);  // local 0,0,0 under a root at 0
            break;
        }
    }
    Step();
    EXPECT_EQ(zoneLog->contacts, Log{"Crate"});
}

INSTANTIATE_TEST_SUITE_P(Moves, SyncMoveTest,
                         ::testing::Values(Move::ParentMoved, Move::MovedItself, Move::Grown,
                                           Move::Reparented));

TEST_F(SyncTest, AnUnmovedBodyKeepsItsPlaceAndAMovedOneLeavesIt) {
    // Many steps with no write: the crate is where it was.
    Step(10);
    auto hit = physics.Raycast({3, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, crate);
    cart->GetTransform().SetPosition({-3, 0, 0});
    Step();
    hit = physics.Raycast({3, 5, 0}, {0, -1, 0}, 10.0f);
    EXPECT_TRUE(!hit.has_value() || hit->object != crate);
}

TEST_F(SyncTest, AWalkingBodyIsHitOnlyWhereItIs) {
    // Small steps, each inside the broad-phase margin; a ray just past its face misses, one
    // just inside hits, every step.
    for (int i = 1; i <= 10; ++i) {
        const float x = 6.0f + 0.02f * static_cast<float>(i);
        crate->GetTransform().SetPosition({x, 0, 0});
        Step();
        const auto beside = physics.Raycast({x + 0.55f, 5, 0}, {0, -1, 0}, 10.0f);
        EXPECT_FALSE(beside.has_value()) << "step " << i;
        const auto inside = physics.Raycast({x + 0.45f, 5, 0}, {0, -1, 0}, 10.0f);
        ASSERT_TRUE(inside.has_value()) << "step " << i;
        EXPECT_EQ(inside->object, crate);
    }
}

}  // namespace
}  // namespace engine::test
