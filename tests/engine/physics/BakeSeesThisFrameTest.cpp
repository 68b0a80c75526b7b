#include "engine/nav/NavComponents.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// A navigation bake reads the colliders through the physics world, which otherwise brings
// changed shapes and poses up to date only at its next step.
class BakeSeesThisFrameTest : public PhysicsFixture {
protected:
    BakeSeesThisFrameTest() { RegisterNavComponents(); }
};

TEST_F(BakeSeesThisFrameTest, AFloorMadeResizedAndMovedInOneFrameIsBakedAsItIsNow) {
    Step();
    SceneObject& floor = AddBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
    SceneObject& ball = AddSphere("Ball", {0, 0, 0}, 1.0f);
    floor.GetComponent<BoxCollider>()->size = {30, 1, 30};
    // A sphere's box is read from its pose in the physics world: it must have moved too.
    ball.GetTransform().SetPosition({-40, 0, 0});
    NavSurface& surface = world.CreateObject("Navigation").AddComponent<NavSurface>();
    const NavBakeResult result = surface.Bake();
    ASSERT_TRUE(result) << result.error;
    const NavWorld& nav = world.GetService<NavWorld>();
    const auto nearEdge = nav.NearestPoint({14, 0, 14});
    ASSERT_TRUE(nearEdge.has_value()) << "the mesh ends at the old size";
    ExpectNear(*nearEdge, {14, 0, 14}, 0.2f);
    const auto centre = nav.NearestPoint({0, 0, 0}, {0.5f, 4, 0.5f});
    ASSERT_TRUE(centre.has_value()) << "the ball is still baked where it was made";
    EXPECT_NEAR(centre->y, 0.0f, 0.2f);
}

}  // namespace
}  // namespace engine::test
