/*
 * Loads the level catalogue and checks that its layouts can be played, using the same world,
 * templates, physics and navigation services the game runs on. A fixture class holds the catalogue
 * and puts a layout's pieces into the world. The layout tests then probe the ground with casts, or
 * bake a navigation mesh and walk a hero over it. These loops share one world across layouts, so
 * each pass has to build, check and clear in that order. The remaining tests ask the catalogue for
 * its own rule faults and compare the physics layer settings with a table.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/content/RockGenerator.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/PieceProperties.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

class CatalogueContentTest : public ContentFixture {
protected:
    CatalogueContentTest() : catalogue(LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"))) {}

    // The index isn't checked here; the tests keep it below the number of levels.
    const std::vector<Piece>& Sections(std::size_t layout) const {
        return catalogue.levelData->levels[layout].Sections;
    }

    // Reads the length from the registered template, so it works before any piece has been placed.
    float LengthOf(const Piece& piece) {
        return world.Templates().Get(piece.piecePrefab.Name()).GetComponent<PieceProperties>()->Length;
    }

    // Builds a layout as the battle controller does; returns its spawn points' world positions
    // in spawn order.
    std::vector<engine::Vec3> Assemble(std::size_t layout) {
        std::vector<engine::Vec3> points;
        for (const Piece& piece : Sections(layout)) {
            engine::SceneObject& copy =
                world.Instantiate(*piece.piecePrefab.Get(), piece.postion, engine::kQuatIdentity);
            // Points are read from the placed copy, not the template, so they are world positions.
            // Pieces go in catalogue order, which makes the last entry the last point of the last
            // piece; the walking test relies on that for its goal.
            for (const auto& point : copy.GetComponent<PieceProperties>()->points)
                points.push_back(point->Position());
        }
        // One step with every piece present, before a caller casts or bakes against them.
        Step(kStep);
        return points;
    }

    // Layouts are built at the same world coordinates, so pieces left standing would overlap the
    // next layout and spoil its casts and its bake.
    void Clear() {
        for (engine::SceneObject* root : world.Roots()) world.Destroy(*root);
        Step(kStep);
    }

    LevelCatalogue catalogue;
};

// The catalogue's own rules (templates that exist, pieces that chain, the boss's point last)
// are the checker's; the shipped catalogue breaks none of them.
TEST_F(CatalogueContentTest, TheShippedCatalogueBreaksNoRule) {
    for (const engine::ContentError& fault : catalogue.TemplateFaults(world.Templates()))
        ADD_FAILURE() << fault.what();
}

TEST_F(CatalogueContentTest, EachLayoutStartsUnderTheHeroClimbsAndFallsAndItsGroundNeverBreaks) {
    for (std::size_t layout = 0; layout < catalogue.levelData->levels.size(); ++layout) {
        const auto& sections = Sections(layout);
        // The first piece has to span z = 0, where the hero stands: one at z -5 with length 20
        // covers -5 to 15 and passes, while one at z 1 fails here.
        EXPECT_LE(sections.front().postion.z, 0.0f) << "layout " << layout;
        EXPECT_GT(sections.front().postion.z + LengthOf(sections.front()), 0.0f) << "layout " << layout;
        EXPECT_FLOAT_EQ(sections.front().postion.y, 0.0f)
            << "layout " << layout << ": the hero starts at the origin";
        float highest = sections.front().postion.y, lowest = highest;
        for (std::size_t i = 1; i < sections.size(); ++i) {
            highest = std::max(highest, sections[i].postion.y);
            lowest = std::min(lowest, sections[i].postion.y);
        }
        const float start = sections.front().postion.y;
        EXPECT_GT(highest, start + 1.0f) << "layout " << layout << " has a raised stretch";
        EXPECT_LT(lowest, highest - 1.0f) << "layout " << layout << " has a lower stretch";

        Assemble(layout);
        // With no ground found, the fallback of -100 fails the comparison, where reading an empty
        // result would not be valid.
        EXPECT_NEAR(GroundAt(0.0f, 0.0f, 1.0f).value_or(-100.0f), 0.0f, 0.01f)
            << "ground under the hero's start";
        for (std::size_t i = 1; i < sections.size(); ++i) {
            const float z = sections[i].postion.z;
            // Probes 0.05 to either side of the joint, with the height taken from the piece so
            // that they follow the layout up and down. A gap leaves one result empty, and the
            // assertion stops the test before either is dereferenced.
            const auto before = GroundAt(0.0f, z - 0.05f, sections[i].postion.y + 2.0f);
            const auto after = GroundAt(0.0f, z + 0.05f, sections[i].postion.y + 2.0f);
            ASSERT_TRUE(before && after) << "layout " << layout << " at z " << z;
            EXPECT_NEAR(*before, *after, 0.05f)
                << "layout " << layout << ": a step where piece " << i << " begins";
        }
        // The first ten metres along +z are a clear run.
        const auto blocked = world.GetService<engine::PhysicsWorld>().SphereCast(
            {0.0f, 0.9f, 0.0f}, 0.4f, engine::kVecForward, 10.5f, layers::kObstacleMask,
            engine::TriggerHits::Ignore);
        // The sphere has radius 0.4 around height 0.9, so it sweeps heights 0.5 to 1.3.
        EXPECT_FALSE(blocked.has_value())
            << "layout " << layout << ": " << (blocked ? blocked->object->Name() : "");
        Clear();
    }
}

// The navigation bake the battle runs, then the hero walked by its own mover along the path
// from its start to the boss's spawn point: the way through exists, leaves the obstacles out,
// and has no gap the hero falls through.
TEST_F(CatalogueContentTest, TheHeroCanWalkFromItsStartToTheBossAlongTheNavigationMesh) {
    for (std::size_t layout = 0; layout < catalogue.levelData->levels.size(); ++layout) {
        const std::vector<engine::Vec3> points = Assemble(layout);
        engine::SceneObject& control = world.CreateObject("Navigation");
        auto& surface = control.AddComponent<engine::NavSurface>();
        // Both masks must be set before the bake, which reads the pieces already assembled.
        surface.walkableLayers = layers::kWalkableMask;
        surface.obstacleLayers = layers::kObstacleMask;
        const engine::NavBakeResult baked = surface.Bake();
        ASSERT_TRUE(baked) << "layout " << layout << ": " << baked.error;
        auto& nav = world.GetService<engine::NavWorld>();
        std::vector<engine::Vec3> corners;
        ASSERT_EQ(nav.FindPath(engine::kVecZero, points.back(), corners), engine::NavPathStatus::Complete)
            << "layout " << layout;

        // Nothing of the mesh lies inside a boulder that is an obstacle.
        for (const Piece& piece : Sections(layout)) {
            const auto* rocks = piece.piecePrefab.Get()->GetComponent<RockGenerator>();
            if (rocks == nullptr) continue;
            for (const RockPlacement& rock : rocks->rocks) {
                if (!rock.obstacle) continue;
                // Rock positions are relative to their piece, and plain addition is enough because
                // Assemble places pieces unrotated.
                const engine::Vec3 boulder = piece.postion + rock.position;
                // Finding no mesh near the boulder's centre is a pass. Otherwise only the
                // horizontal distance counts, against the narrower side: a rock 0.5 by 0.8 needs
                // more than 0.175, so a mesh point 0.15 away fails.
                if (const auto nearest = nav.NearestPoint(boulder, {0.2f, 1.0f, 0.2f})) {
                    const engine::Vec2 away{nearest->x - boulder.x, nearest->z - boulder.z};
                    EXPECT_GT(glm::length(away), 0.35f * std::min(rock.size.x, rock.size.z))
                        << "layout " << layout << ": " << piece.piecePrefab.Name();
                }
            }
        }

        engine::SceneObject& hero =
            world.Instantiate(world.Templates().Get(kHeroTemplate), engine::kVecZero, engine::kQuatIdentity);
        auto* mover = hero.GetComponent<engine::CharacterMover>();
        const float speed = 5.0f;
        // Corner 0 is taken as the start of the path, so the walk heads for corner 1.
        std::size_t next = 1;
        float lowest = 0.0f;
        // The limit of 3600 passes ends the loop for a hero that is stuck; next then stays below
        // the corner count, which the check after the loop reports.
        for (int frame = 0; frame < 60 * 60 && next < corners.size(); ++frame) {
            engine::Vec3 to = corners[next] - hero.GetTransform().Position();
            to.y = 0.0f;
            // Reaching a corner uses up a pass without moving. Testing the distance first also
            // keeps a zero-length vector out of the normalize below.
            if (glm::length(to) < 0.3f) {
                ++next;
                continue;
            }
            mover->Move(glm::normalize(to) * speed * static_cast<float>(kStep));
            world.Tick(kStep);
            // Tracked through the whole walk, so a drop on the way counts even if the hero ends at
            // the right height.
            lowest = std::min(lowest, hero.GetTransform().Position().y);
        }
        EXPECT_EQ(next, corners.size()) << "layout " << layout << ": stuck before corner " << next << " at "
                                        << hero.GetTransform().Position().z;
        // Unlike the steering, this distance includes height, so arriving above or below the
        // boss's point fails too.
        EXPECT_LT(glm::distance(hero.GetTransform().Position(), points.back()), 1.0f) << "layout " << layout;
        EXPECT_GT(lowest, -3.5f) << "layout " << layout << ": the hero fell";
        Clear();
    }
}

TEST_F(CatalogueContentTest, TheLayerMatrixKeepsWeaponsForBodiesAndOffTheGround) {
    const engine::PhysicsSettings settings =
        engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json"));
    using namespace layers;
    struct Pair {
        int a, b;
        bool contact;
    };
    // Weapons touch the opposing side and each other, but not their own side.
    const std::vector<Pair> pairs{
        {kPlayer, kWalkable, true},          {kPlayer, kObstacle, true},
        {kEnemy, kWalkable, true},           {kPlayer, kEnemy, true},
        {kPlayerWeapon, kEnemy, true},       {kEnemyWeapon, kPlayer, true},
        {kEnemyWeapon, kPlayerWeapon, true}, {kDefault, kDefault, true},
        {kPlayerWeapon, kWalkable, false},   {kPlayerWeapon, kObstacle, false},
        {kEnemyWeapon, kWalkable, false},    {kEnemyWeapon, kEnemy, false},
        {kPlayerWeapon, kPlayer, false},     {kWalkable, kObstacle, false},
    };
    for (const Pair& p : pairs) {
        // Each pair is listed once and asked in both orders, so a setting entered for one
        // direction only would fail.
        EXPECT_EQ(settings.LayersContact(p.a, p.b), p.contact) << p.a << " and " << p.b;
        EXPECT_EQ(settings.LayersContact(p.b, p.a), p.contact) << p.b << " and " << p.a;
    }
}

}  // namespace
}  // namespace game::test
