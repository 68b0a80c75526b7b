/*
 * Checks the environment pieces first as templates, for length, spawn points, layers and
 * colliders, and then as placed copies, whose ground is sampled by rays and stood on by a hero.
 * Every loop runs over kKitPieces except the hero's drop, which picks four pieces. Placed pieces
 * need a tick before the rays are cast, and the drop test removes each piece before the next takes
 * its place.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "game/content/PieceScenery.h"
#include "game/data/PieceProperties.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

class EnvironmentKitTest : public ContentFixture {
protected:
    // Returns the template's own component, so the points' local positions are relative to the
    // piece's root.
    const PieceProperties& Properties(const std::string& piece) {
        const auto* properties = world.Templates().Get(piece).GetComponent<PieceProperties>();
        EXPECT_NE(properties, nullptr) << piece;
        return *properties;
    }
};

TEST_F(EnvironmentKitTest, EveryPieceRunsTenToTwentyMetresWithItsSpawnPointsInsideInOrder) {
    for (const std::string& piece : kKitPieces) {
        const PieceProperties& properties = Properties(piece);
        EXPECT_GE(properties.Length, 10.0f) << piece;
        EXPECT_LE(properties.Length, 20.0f) << piece;
        ASSERT_FALSE(properties.points.empty()) << piece;
        // Starting below zero lets the first point lie at z 0. The comparison is strict, so two
        // points at the same z fail.
        float lastZ = -1.0f;
        for (const auto& point : properties.points) {
            ASSERT_NE(point.Get(), nullptr) << piece;
            const engine::Vec3 p = point->LocalPosition();
            EXPECT_TRUE(point->IsChildOf(world.Templates().Get(piece).GetTransform())) << piece;
            EXPECT_GT(p.z, lastZ) << piece << ": points in rising z";
            EXPECT_LT(p.z, properties.Length) << piece;
            // Keeps points more than 1 m inside the piece's sides: a width of 12 would allow x
            // between -5 and 5.
            EXPECT_LT(std::fabs(p.x), 0.5f * kPieceWidth - 1.0f) << piece;
            lastZ = p.z;
        }
    }
}

TEST_F(EnvironmentKitTest, GroundIsWalkableAndEverythingInTheWayIsAnObstacle) {
    for (const std::string& piece : kKitPieces) {
        int walkable = 0;
        world.Templates().Get(piece).VisitSubtree([&](engine::SceneObject& object) {
            if (const auto* ground = object.GetComponent<engine::MeshCollider>()) {
                ++walkable;
                EXPECT_EQ(object.Layer(), layers::kWalkable) << piece << "/" << object.Name();
                EXPECT_FALSE(ground->isTrigger) << piece;
                EXPECT_EQ(ground->mesh.Problem(), "") << piece;
            }
            if (const auto* box = object.GetComponent<engine::BoxCollider>()) {
                EXPECT_EQ(object.Layer(), layers::kObstacle) << piece << "/" << object.Name();
                EXPECT_FALSE(box->isTrigger) << piece;
            }
            return true;
        });
        // The ground is one mesh. A second mesh collider fails here even on the right layer, so
        // obstacles have to use other colliders.
        EXPECT_EQ(walkable, 1) << piece;
    }
}

// Sampled along the path every half metre: the ground is there, its slope is walkable, and it
// starts at the root's height, so that pieces put end to end meet.
TEST_F(EnvironmentKitTest, TheWayAlongEachPieceHasNoGapAndNoSlopeTooSteep) {
    float x = 0.0f;
    std::vector<std::pair<std::string, engine::Vec3>> placed;
    for (const std::string& piece : kKitPieces) {
        // The pieces stand side by side, 40 m apart in x, so that a ray meets only its own piece.
        // Every root has z 0, which is why the samples below use z without adding the root's.
        placed.emplace_back(piece, engine::Vec3{x, 10.0f, 0.0f});
        Spawn(piece.c_str(), placed.back().second);
        x += 40.0f;
    }
    Step(kStep);
    for (const auto& [piece, root] : placed) {
        const float length = Properties(piece).Length;
        for (float across : {-1.2f, 0.0f, 1.2f}) {
            std::optional<float> last;
            // Starts 5 cm in, so no ray runs down the piece's very edge.
            for (float z = 0.05f; z < length; z += 0.5f) {
                const std::optional<float> y = GroundAt(root.x + across, z, root.y + 5.0f);
                ASSERT_TRUE(y.has_value()) << piece << " has no ground at x " << across << ", z " << z;
                if (last) {
                    // Allows 0.45 m of height over each half metre, a slope of about 42 degrees,
                    // uphill or down.
                    EXPECT_LT(std::fabs(*y - *last), 0.5f * 0.9f) << piece << " too steep at z " << z;
                }
                // True for the first sample only, as the next one is at 0.55.
                if (z < 0.1f) {
                    EXPECT_NEAR(*y, root.y, 0.01f) << piece << " starts at its root's height";
                }
                last = y;
            }
        }
        for (const auto& point : Properties(piece).points) {
            const engine::Vec3 p = root + point->LocalPosition();
            const std::optional<float> y = GroundAt(p.x, p.z, p.y + 1.0f);
            ASSERT_TRUE(y.has_value()) << piece << ": " << point->Owner().Name();
            EXPECT_NEAR(*y, p.y, 0.05f) << piece << ": " << point->Owner().Name() << " stands on the ground";
        }
    }
}

TEST_F(EnvironmentKitTest, AHeroDroppedOverAPieceLandsAndStandsOnItsGround) {
    struct Case {
        const char* piece;
        float z;
    };
    for (const Case& c :
         {Case{"Meadow", 4.0f}, Case{"RampUp", 7.0f}, Case{"StairsDown", 6.0f}, Case{"Bridge", 9.0f}}) {
        engine::SceneObject& piece = Spawn(c.piece, {0.0f, 0.0f, 0.0f});
        Step(kStep);
        // Measured before the hero is placed, so the drop starts 1.5 m above the ground whatever
        // the piece's height at that z.
        const float ground = GroundAt(0.0f, c.z, 5.0f).value_or(-100.0f);
        engine::SceneObject& hero = Spawn(kHeroTemplate, {0.0f, ground + 1.5f, c.z});
        // One second to fall and settle before the mover is asked whether it is grounded.
        Step(1.0);
        auto* mover = hero.GetComponent<engine::CharacterMover>();
        EXPECT_TRUE(mover->IsGrounded()) << c.piece;
        EXPECT_NEAR(hero.GetTransform().Position().y, ground, 0.05f)
            << c.piece << ": neither floats nor sinks";
        // Both go before the next case, which puts its piece at the same origin.
        world.Destroy(hero);
        world.Destroy(piece);
        Step(kStep);
    }
}

}  // namespace
}  // namespace game::test
