/*
 * Fires rays and spheres at small scenes and checks which collider is hit, where, and at what
 * distance, then does the same for closest points and the debug view. CastTest runs its cases once
 * with a ray and once with a sphere through a common helper, and expectations differ by the
 * sphere's radius alone. QueryTest holds the cases where the two shapes behave differently or no
 * cast is involved. Tests step the world after building a scene, so that the physics world has the
 * colliders before it is queried.
 */
#include <optional>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

enum class Cast { Ray, Sphere };
constexpr float kCastRadius = 0.25f;

// The parameter picks the shape, so a test body calls CastAlongX and subtracts Front() from a
// distance instead of branching on the shape.
class CastTest : public PhysicsFixture, public ::testing::WithParamInterface<Cast> {
protected:
    // Casts along +x, with triggers included unless the caller says otherwise.
    std::optional<CastHit> CastAlongX(const Vec3& origin, float reach, std::uint32_t mask = kAllLayers,
                                      TriggerHits triggers = TriggerHits::Include) {
        if (GetParam() == Cast::Ray) return physics.Raycast(origin, kVecRight, reach, mask, triggers);
        return physics.SphereCast(origin, kCastRadius, kVecRight, reach, mask, triggers);
    }
    // How far the cast shape's front is from its centre.
    float Front() const { return GetParam() == Cast::Ray ? 0.0f : kCastRadius; }
};

TEST_P(CastTest, TheNearerOfTwoCollidersOnThePathIsTheHit) {
    AddBox("Far", {8, 0, 0}, {1, 1, 1});
    SceneObject& near = AddBox("Near", {4, 0, 0}, {1, 1, 1});
    Step();
    const auto hit = CastAlongX({0, 0, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &near);
    EXPECT_EQ(hit->collider, near.GetComponent<Collider>());
    // The near face is at 4 - 0.5 = 3.5. Distance is how far the shape's centre travels: 3.5 for
    // the ray and 3.25 for the sphere. The contact point is on the face for both.
    EXPECT_NEAR(hit->distance, 3.5f - Front(), 0.01f);
    ExpectNear(hit->point, {3.5f, 0, 0}, 0.01f);
    ExpectNear(hit->normal, {-1, 0, 0}, 0.01f);
}

TEST_P(CastTest, TheLayerMaskChoosesWhatCanBeHit) {
    AddBox("Near", {4, 0, 0}, {1, 1, 1}, /*layer*/ 9);
    AddBox("Far", {8, 0, 0}, {1, 1, 1}, /*layer*/ 8);
    Step();
    struct Case {
        std::uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    // Bit n stands for layer n. The mask 1 << 8 must see past the nearer box to the far one, while
    // bits 0 and 10 match neither box, and 0 matches nothing.
    for (const Case& c : {Case{kAllLayers, "Near"}, Case{1u << 8, "Far"}, Case{1u << 9, "Near"},
                          Case{(1u << 0) | (1u << 10), nullptr}, Case{0u, nullptr}}) {
        const auto hit = CastAlongX({0, 0, 0}, 20.0f, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value()) << "mask " << c.mask;
        } else {
            ASSERT_TRUE(hit.has_value()) << "mask " << c.mask;
            EXPECT_EQ(hit->object->Name(), c.expected) << "mask " << c.mask;
        }
    }
}

TEST_P(CastTest, ACastStartingInsideAColliderPassesItAndFindsTheNext) {
    AddBox("Around", {0, 0, 0}, {2, 2, 2});
    AddBox("Ahead", {5, 0, 0}, {1, 1, 1});
    Step();
    const auto hit = CastAlongX({0.2f, 0, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), "Ahead");
    // The next face is at 4.5 and the cast starts at 0.2, so the ray travels 4.3 and the sphere
    // 4.05.
    EXPECT_NEAR(hit->distance, 4.3f - Front(), 0.01f);
    // Out of reach of the next one, nothing at all.
    EXPECT_FALSE(CastAlongX({0.2f, 0, 0}, 2.0f).has_value());
}

TEST_P(CastTest, ReachAndTriggerChoiceAreHonoured) {
    AddBox("Zone", {3, 0, 0}, {1, 1, 1}, 0, /*trigger*/ true);
    AddBox("Wall", {6, 0, 0}, {1, 1, 1});
    Step();
    EXPECT_EQ(CastAlongX({0, 0, 0}, 20.0f)->object->Name(), "Zone");
    EXPECT_EQ(CastAlongX({0, 0, 0}, 20.0f, kAllLayers, TriggerHits::Ignore)->object->Name(), "Wall");
    // The zone begins at 2.5. With a reach of 2 the sphere's front gets to 2.25, still short of
    // it.
    EXPECT_FALSE(CastAlongX({0, 0, 0}, 2.0f).has_value());  // short of the zone
}

TEST_P(CastTest, ADisabledColliderOrInactiveObjectIsNoHit) {
    SceneObject& near = AddBox("Near", {3, 0, 0}, {1, 1, 1});
    SceneObject& far = AddBox("Far", {6, 0, 0}, {1, 1, 1});
    Step();
    // No step follows this or the changes below: switching a collider or an object on or off must
    // show in the very next cast.
    near.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(CastAlongX({0, 0, 0}, 20.0f)->object, &far);
    far.SetActive(false);
    EXPECT_FALSE(CastAlongX({0, 0, 0}, 20.0f).has_value());
    near.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(CastAlongX({0, 0, 0}, 20.0f)->object, &near);
}

TEST_P(CastTest, ACastFollowsAColliderThatMovedAtTheNextStep) {
    SceneObject& box = AddBox("Box", {3, 0, 0}, {1, 1, 1});
    Step();
    box.GetTransform().SetPosition({3, 5, 0});
    Step();
    // Both heights are tried, so a box left at its old place or missing from its new one fails.
    EXPECT_FALSE(CastAlongX({0, 0, 0}, 20.0f).has_value());
    EXPECT_TRUE(CastAlongX({0, 5, 0}, 20.0f).has_value());
}

// The lambda's text becomes the end of the test name, as in /Ray, so it has to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(RayAndSphere, CastTest, ::testing::Values(Cast::Ray, Cast::Sphere),
                         [](const ::testing::TestParamInfo<Cast>& param) {
                             return param.param == Cast::Ray ? "Ray" : "Sphere";
                         });

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, ASphereCastGrazesWhatARayMisses) {
    // A capsule beside the line: the ray passes it, a sphere of 0.25 touches its side.
    {
        World::BuildScope scope(world);
        SceneObject& pillar = world.CreateObject("Pillar");
        // The pillar's side comes to 0.6 - 0.4 = 0.2 from the line of the cast. The ray misses by
        // that much, while a sphere of 0.25 overlaps by 0.05.
        pillar.GetTransform().SetPosition({5, 0, 0.6f});
        pillar.AddComponent<CapsuleCollider>().radius = 0.4f;
    }
    Step();
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, kVecRight, 20.0f).has_value());
    const auto hit = physics.SphereCast({0, 0, 0}, 0.25f, kVecRight, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), "Pillar");
    // The touch lies on the capsule's surface.
    const Vec3 axis{5, hit->point.y, 0.6f};
    EXPECT_NEAR(glm::length(hit->point - axis), 0.4f, 0.02f);
}

TEST_F(QueryTest, CastsHitBothFacesOfAMesh) {
    {
        World::BuildScope scope(world);
        SceneObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, 1, 0});
        // Wound so that the triangles face up. The downward ray meets their front and the upward
        // sphere their back.
        ground.AddComponent<MeshCollider>().mesh = {{{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}},
                                                    {0, 1, 2, 2, 1, 3}};
    }
    Step();
    const auto down = physics.Raycast({1, 3, 1}, -kVecUp, 10.0f);
    ASSERT_TRUE(down.has_value());
    ExpectNear(down->point, {1, 1, 1}, 0.01f);
    ExpectNear(down->normal, kVecUp, 0.01f);
    const auto up = physics.SphereCast({1, -2, 1}, 0.5f, kVecUp, 10.0f);
    ASSERT_TRUE(up.has_value());
    // From y = -2 to the sheet at y = 1 is 3, less the sphere's radius of 0.5.
    EXPECT_NEAR(up->distance, 2.5f, 0.02f);
    // The normal points back towards the cast, so from below it is down although the triangles
    // face up.
    ExpectNear(up->normal, -kVecUp, 0.01f);
}

TEST_F(QueryTest, DegenerateCastsFindNothing) {
    AddBox("Box", {0, 0, 0}, {1, 1, 1});
    Step();
    // A zero direction, a zero reach and a zero radius each give no hit. A sphere of radius 0 is
    // not treated as a ray.
    EXPECT_FALSE(physics.Raycast({-3, 0, 0}, kVecZero, 10.0f).has_value());
    EXPECT_FALSE(physics.SphereCast({-3, 0, 0}, 0.25f, kVecRight, 0.0f).has_value());
    EXPECT_FALSE(physics.SphereCast({-3, 0, 0}, 0.0f, kVecRight, 10.0f).has_value());
    // A direction need not be of unit length.
    EXPECT_NEAR(physics.Raycast({-3, 0, 0}, {7, 0, 0}, 10.0f)->distance, 2.5f, 0.01f);
}

TEST_F(QueryTest, ClosestPointLiesOnTheSurfaceOrIsThePointInside) {
    // Turned a quarter about y: its long local x now runs along world z.
    SceneObject& box = AddBox("Box", {0, 0, 0}, {4, 2, 2});
    box.GetTransform().SetRotation(Euler(0, 90, 0));
    SceneObject& ball = AddSphere("Ball", {10, 0, 0}, 1.0f);
    Step();
    const Collider& boxCollider = *box.GetComponent<Collider>();
    // After the turn the box reaches 1 along x and 2 along z, so the nearest point has x = 1.
    // Without the turn it would be 2.
    ExpectNear(boxCollider.ClosestPoint({5, 0.5f, 0}), {1, 0.5f, 0}, 0.01f);
    ExpectNear(boxCollider.ClosestPoint({0.2f, 0.3f, 0}), {0.2f, 0.3f, 0}, 1e-5f);
    // The ball's centre is at (10, 0, 0) with a radius of 1, so the point straight above it comes
    // down to y = 1.
    ExpectNear(ball.GetComponent<Collider>()->ClosestPoint({10, 4, 0}), {10, 1, 0}, 0.01f);
    // With the object inactive there is no shape to measure against, and the point asked for comes
    // back unchanged.
    box.SetActive(false);
    ExpectNear(boxCollider.ClosestPoint({5, 0.5f, 0}), {5, 0.5f, 0}, 1e-5f);
}

TEST_F(QueryTest, ClosestPointOfAMeshIsOnItsNearestTriangle) {
    {
        World::BuildScope scope(world);
        SceneObject& ramp = world.CreateObject("Ramp");
        // Doubling x stretches the corner at 1 to 2. The collider has to apply the scale, or the
        // last check would give 1.
        ramp.GetTransform().SetLocalScale({2, 1, 1});
        ramp.AddComponent<MeshCollider>().mesh = {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}};
    }
    Step();
    const Collider& mesh = *world.Find("Ramp")->GetComponent<Collider>();
    // Straight below the point is still within the stretched triangle, as 0.5 / 2 + 0.25 = 0.5 is
    // under 1, so x and z stay and the height drops to 0.
    ExpectNear(mesh.ClosestPoint({0.5f, 3, 0.25f}), {0.5f, 0, 0.25f}, 0.01f);
    ExpectNear(mesh.ClosestPoint({5, 0, 0}), {2, 0, 0}, 0.01f);  // the scaled corner
}

TEST_F(QueryTest, DebugViewShowsCastsAndColliders) {
    AddBox("Box", {3, 0, 0}, {1, 1, 1});
    Step();
    physics.Raycast({0, 0, 0}, kVecRight, 10.0f);
    EXPECT_TRUE(physics.QueryLines().Empty());  // off by default
    physics.SetDebugQueries(true);
    physics.Raycast({0, 0, 0}, kVecRight, 10.0f);
    physics.SphereCast({0, 2, 0}, 0.25f, kVecRight, 10.0f);
    ASSERT_FALSE(physics.QueryLines().Empty());
    // Lines are kept in the order of the casts, so the first belongs to the ray. The cast made
    // before the switch left none.
    const auto& first = physics.QueryLines().segments.front();
    ExpectNear(first.to, {2.5f, 0, 0}, 0.01f);  // the ray stops at its hit
    Step();
    EXPECT_TRUE(physics.QueryLines().Empty());  // a new step starts a new picture
    DebugLines outlines;
    physics.DrawColliders(outlines);
    // A box has 12 edges, so its outline takes at least that many lines.
    EXPECT_GE(outlines.segments.size(), 12u);
}

}  // namespace
}  // namespace engine::test
