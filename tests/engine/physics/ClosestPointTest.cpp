#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// A world point and the nearest point of the collider to it.
struct Nearest {
    Vec3 point;
    Vec3 expected;
};

// Closest points are exact for boxes, spheres and capsules: the tolerance is far below the
// few centimetres a collision margin rounds off corners and edges.
constexpr float kExact = 1e-4f;

class ClosestPointTest : public PhysicsFixture {
protected:
    template <class C>
    C& AddCollider(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
        World::BuildScope scope(world);
        SceneObject& object = world.CreateObject("Collider");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
        object.GetTransform().SetLocalScale(scale);
        return object.AddComponent<C>();
    }

    void ExpectNearest(const Collider& collider, std::initializer_list<Nearest> cases) {
        Step();
        for (const Nearest& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "from (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
            ExpectNear(collider.ClosestPoint(c.point), c.expected, kExact);
        }
    }
};

TEST_F(ClosestPointTest, ABoxGivesThePointInsideAndExactFaceEdgeAndCornerPoints) {
    // Local size 2 with a centre offset, scaled 2 along local x and turned a quarter about y
    // (local x runs along world -z): in the world it spans x 0..2, y 1..3, z 0..4.
    auto& box = AddCollider<BoxCollider>({1, 2, 3}, {0, 90, 0}, {2, 1, 1});
    box.size = {2, 2, 2};
    box.center = {0.5f, 0, 0};
    ExpectNearest(box, {
                           {{1.5f, 2.5f, 1}, {1.5f, 2.5f, 1}},  // inside
                           {{2, 2, 2}, {2, 2, 2}},              // on a face
                           {{5, 2, 2}, {2, 2, 2}},              // off the +x face
                           {{1, -4, 3}, {1, 1, 3}},             // under the bottom
                           {{5, 5, 2}, {2, 3, 2}},              // off an edge
                           {{1, 5, 9}, {1, 3, 4}},              // off the other edge kind
                           {{-3, -3, -3}, {0, 1, 0}},           // off a corner
                           {{4, 6, 7}, {2, 3, 4}},              // off the opposite corner
                       });
}

TEST_F(ClosestPointTest, ASphereGivesThePointOnItsScaledRadius) {
    // Radius 0.5 scaled by the largest axis, 3: 1.5 around (10, 3, 0).
    auto& sphere = AddCollider<SphereCollider>({10, 0, 0}, {0, 0, 0}, {1, 3, 2});
    sphere.center = {0, 1, 0};
    ExpectNearest(sphere, {
                              {{10.5f, 3.5f, 0}, {10.5f, 3.5f, 0}},  // inside
                              {{10, 3, 5}, {10, 3, 1.5f}},
                              {{13, 7, 0}, {10.9f, 4.2f, 0}},  // along (3, 4, 0)
                          });
}

TEST_F(ClosestPointTest, ACapsuleGivesThePointOnItsSideOrItsCaps) {
    // Radius 0.5, height 3 scaled 2 along y, lying along world x after a quarter turn about z:
    // its segment runs from x -2.5 to 2.5 at y 0, z 10.
    auto& capsule = AddCollider<CapsuleCollider>({0, 0, 10}, {0, 0, 90}, {1, 2, 1});
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    ExpectNearest(capsule, {
                               {{1, 0.2f, 10.1f}, {1, 0.2f, 10.1f}},  // inside
                               {{0, 3, 10}, {0, 0.5f, 10}},           // off the side
                               {{6, 0, 10}, {3, 0, 10}},              // off a tip
                               {{5.5f, 4, 10}, {2.8f, 0.4f, 10}},     // off a cap, along (3, 4, 0)
                               {{-2.5f, 0, 7}, {-2.5f, 0, 9.5f}},     // where side and cap meet
                           });
}

}  // namespace
}  // namespace engine::test
