/*
 * Checks the mesh factories and the validation of caller-supplied geometry, all on the CPU with no
 * window opened. The closed shapes share one table that is tested for winding, bounds and normal
 * length, while the plane is tested apart because it has no inside. The last test hands FromData
 * one faulty input at a time and compares the whole exception text, so changing a message means
 * changing the table too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"

namespace engine::testing {
namespace {

TEST(MeshTest, EveryPrimitiveIsWoundClockwiseSeenFromOutsideAndFitsItsSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // The box of 2 x 4 x 6 reaches 1, 2 and 3 from the origin. Cylinder, cone and capsule
        // stand along y, and the capsule's height of 3 includes its caps, which gives 1.5.
        Vec3 extent;  // half sizes
    };
    const Case cases[] = {
        {"box", Mesh::Box(Vec3(2, 4, 6)), {1, 2, 3}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 8), {0.5f, 1, 0.5f}},
        {"cone", Mesh::Cone(1.0f, 3.0f, 8), {1, 1.5f, 1}},
        {"sphere", Mesh::Sphere(2.0f, 12, 8), {2, 2, 2}},
        {"capsule", Mesh::Capsule(0.5f, 3.0f, 12), {0.5f, 1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const Mesh& mesh = *c.mesh;
        // Without this guard a mesh with no triangles would skip the winding loop and pass it.
        ASSERT_GT(mesh.TriangleCount(), 0u) << c.name;
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        // The primitives are convex around the origin: each face's (b - a) x (c - a) points away
        // from it, which the left-handed view shows as a clockwise front face.
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, cc = v[idx[t + 2]].position;
            const Vec3 face = glm::cross(b - a, cc - a);
            ASSERT_GT(glm::dot(face, (a + b + cc) / 3.0f), 0.0f) << c.name << " triangle " << t / 3;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.BoundsMax()[axis], c.extent[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(mesh.BoundsMin()[axis], -c.extent[axis], 1e-4f) << c.name << " axis " << axis;
        }
        for (const MeshVertex& vertex : v) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << c.name;
    }
}

TEST(MeshTest, APlaneLiesOnTheGroundFacingUp) {
    const auto plane = Mesh::Plane(Vec2(4, 6));
    EXPECT_EQ(plane->TriangleCount(), 2u);
    const auto& v = plane->Vertices();
    const auto& idx = plane->Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        EXPECT_GT(glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                             v[idx[t + 2]].position - v[idx[t]].position)
                      .y,
                  0.0f);
    }
    // The second component of the size goes to z: 4 x 6 becomes half sizes 2 and 3, with no
    // thickness in y.
    EXPECT_EQ(plane->BoundsMax(), Vec3(2, 0, 3));
}

TEST(MeshTest, MeshesFromDataAreCheckedBeforeAnythingIsDrawn) {
    const std::vector<MeshVertex> three{{Vec3(0, 0, 0)}, {Vec3(0, 1, 0)}, {Vec3(1, 0, 0)}};
    EXPECT_EQ(Mesh::FromData("ok", three, {0, 1, 2})->TriangleCount(), 1u);
    struct Case {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        const char* says;
    };
    // Each row breaks a single rule, so the expected message is unambiguous. The first row keeps
    // three indices for that reason, and index 3 is the first value out of range for three
    // vertices.
    const Case cases[] = {
        {{}, {0, 1, 2}, "no vertices"},
        {three, {}, "0 indices is not whole triangles"},
        {three, {0, 1}, "2 indices is not whole triangles"},
        {three, {0, 1, 3}, "index 3 past the last of 3 vertices"},
    };
    for (const Case& c : cases) {
        try {
            Mesh::FromData("bad", c.vertices, c.indices);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("mesh \"bad\": ") + c.says);
        }
    }
}

}  // namespace
}  // namespace engine::testing
