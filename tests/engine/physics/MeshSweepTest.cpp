/*
 * Checks SweepConvex against Bullet's own convexSweepTest, used here as the reference answer. The
 * fixture builds one fixed scene, then each test hands a shape to a shared loop that runs both
 * sweeps over the same seeded moves and compares their results. Agreement must be exact, with no
 * tolerance. Each test also demands a minimum number of mesh hits, so that it can't pass on sweeps
 * through empty air.
 */
#include "engine/physics/MeshSweep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine::test {
namespace {

// Comparing bits is stricter than ==: 0.0 and -0.0 count as different, and a NaN matches an
// identical NaN. Only x, y and z are compared, not the vector's fourth, padding component.
bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    }
    return true;
}

// A bare Bullet world: rough ground with steps, ledges and slopes in a turned, tilted and
// scaled mesh, and a box and a ball standing on it.
class MeshSweepTest : public ::testing::Test {
protected:
    static constexpr int kCells = 14;
    static constexpr float kCell = 1.5f;  // metres, before the mesh's scale
    static constexpr int kMoves = 6000;

    MeshSweepTest() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        std::mt19937 random(3);
        const std::array<float, 6> heights = {0.0f, 0.0f, 0.15f, 0.3f, 0.45f, 1.6f};  // steps, kerbs, walls
        std::uniform_int_distribution<int> pick(0, static_cast<int>(heights.size()) - 1);
        for (int j = 0; j <= kCells; ++j) {
            for (int i = 0; i <= kCells; ++i) {
                vertices_.insert(vertices_.end(), {kCell * static_cast<float>(i), heights[pick(random)],
                                                   kCell * static_cast<float>(j)});
            }
        }
        // Rows hold kCells + 1 = 15 vertices, so at(2, 1) is 1 * 15 + 2 = 17.
        const auto at = [](int i, int j) { return j * (kCells + 1) + i; };
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                // The two triangles share the cell's diagonal, and both are wound so that their
                // normals point up.
                indices_.insert(indices_.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
                indices_.insert(indices_.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
            }
        }
        // Bullet keeps pointers into both vectors rather than copying them, so neither may grow or
        // be freed while the mesh shape is in use.
        triangles_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices_.size() / 3), indices_.data(), 3 * sizeof(int),
            static_cast<int>(vertices_.size() / 3), vertices_.data(), 3 * sizeof(btScalar));
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
        mesh->setLocalScaling({1.3f, 0.8f, 1.1f});
        btTransform pose(btQuaternion(btVector3(0, 1, 0), 0.5f) * btQuaternion(btVector3(1, 0, 0), 0.05f),
                         btVector3(-10, 0.3f, -9));
        // The mesh has to be added first: ExpectBulletsHits recognises it as objects_.front().
        Add(std::move(mesh), pose);
        // Bullet takes half extents: this box is 3 m high, so its centre at y 1.5 puts its base at
        // y 0.
        Add(std::make_unique<btBoxShape>(btVector3(1.0f, 1.5f, 0.4f)),
            btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(2, 1.5f, 1)));
        Add(std::make_unique<btSphereShape>(0.8f),
            btTransform(btQuaternion::getIdentity(), btVector3(-3, 0.8f, 4)));
        world_.updateAabbs();
    }

    // The world and the object hold raw pointers; shapes_ and objects_ are the owners. Moving the
    // unique_ptrs afterwards leaves those addresses unchanged.
    void Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(pose);
        world_.addCollisionObject(object.get());
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
    }

    // Members die in reverse order, objects_ before world_, and Bullet's world destructor still
    // visits the objects it holds, so they must be taken out first.
    ~MeshSweepTest() override {
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
    }

    // Sweeps shape along many moves like a character's (along the ground, down onto it, up,
    // and any way at all; some starting inside something) and expects Bullet's own sweep's
    // hits bit for bit. Returns how many moves hit the mesh.
    int ExpectBulletsHits(const btConvexShape& shape) {
        // Seeded afresh on each call, so every shape is swept along the same moves.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-9.0f, 9.0f);
        std::uniform_real_distribution<float> high(-0.3f, 3.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_real_distribution<float> reach(0.05f, 1.5f);
        int hits = 0;
        for (int i = 0; i < kMoves; ++i) {
            const btVector3 from(across(random), high(random), across(random));
            btVector3 direction(unit(random), unit(random), unit(random));
            if (i % 3 == 0) direction.setY(0);       // along the ground
            if (i % 3 == 1) direction = {0, -1, 0};  // down onto it
            // Too short to normalise reliably, as can happen once y has been zeroed.
            if (direction.length2() < 1e-4f) direction = {1, 0, 0};
            const btVector3 to = from + direction.normalized() * reach(random);
            btTransform start = btTransform::getIdentity();
            btTransform end = btTransform::getIdentity();
            start.setOrigin(from);
            end.setOrigin(to);
            btCollisionWorld::ClosestConvexResultCallback expected(from, to);
            world_.convexSweepTest(&shape, start, end, expected, 0.0f);
            btCollisionWorld::ClosestConvexResultCallback actual(from, to);
            SweepConvex(world_, shape, from, to, actual);
            EXPECT_EQ(actual.hasHit(), expected.hasHit()) << "move " << i;
            // Without a hit on both sides there are no matching details to compare.
            if (!expected.hasHit() || !actual.hasHit()) continue;
            // Only mesh hits are counted, but the checks below also cover hits on the box and the
            // ball.
            if (expected.m_hitCollisionObject == objects_.front().get()) ++hits;
            EXPECT_EQ(actual.m_closestHitFraction, expected.m_closestHitFraction) << "move " << i;
            EXPECT_EQ(actual.m_hitCollisionObject, expected.m_hitCollisionObject) << "move " << i;
            EXPECT_TRUE(SameBits(actual.m_hitNormalWorld, expected.m_hitNormalWorld)) << "move " << i;
            EXPECT_TRUE(SameBits(actual.m_hitPointWorld, expected.m_hitPointWorld)) << "move " << i;
        }
        return hits;
    }

    // Declaration order matters: the dispatcher is built from the configuration, and the world
    // from all three members above it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

TEST_F(MeshSweepTest, ACapsuleHitsWhatBulletsSweepHits) {
    // Bullet's height excludes the caps, so this capsule is 0.8 + 2 * 0.35 = 1.5 m tall.
    const btCapsuleShape capsule(0.35f, 0.8f);
    EXPECT_GT(ExpectBulletsHits(capsule), 500);
}

TEST_F(MeshSweepTest, ASphereHitsWhatBulletsSweepHits) {
    const btSphereShape sphere(0.33f);
    EXPECT_GT(ExpectBulletsHits(sphere), 500);
}

TEST_F(MeshSweepTest, AnotherShapeHitsWhatBulletsSweepHits) {
    const btBoxShape box(btVector3(0.3f, 0.5f, 0.3f));  // no bound for it: swept as Bullet does
    EXPECT_GT(ExpectBulletsHits(box), 500);
}

}  // namespace
}  // namespace engine::test
