/*
 * Bakes walkable meshes from colliders and checks them through the queries a game would make:
 * paths, nearest points and whether a mesh exists. Each test changes the fixture's floor by adding
 * boxes, a mesh or new settings, bakes the surface, and then asks the navigation service. A bake
 * reads the scene as it stands at that moment, so every change to the geometry needs another one
 * before the queries can show it.
 */
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/ContentLoader.h"
#include "engine/core/Threads.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

using NavSurfaceTest = NavFixture;

// Whether a path runs around the end of a wall standing across x = 0 from z = -zEnd to zEnd.
bool GoesAround(const std::vector<Vec3>& corners, float zEnd) {
    // A path bends only where it must, so a corner at or beyond the wall's end shows a detour. A
    // straight path through the wall has corners only at z = 0 and gives false, as does an empty
    // one.
    for (const Vec3& c : corners) {
        if (std::fabs(c.z) >= zEnd) return true;
    }
    return false;
}

TEST_F(NavSurfaceTest, AFlatFloorBakesIntoAWalkableMesh) {
    const NavBakeResult result = surface->Bake();
    ASSERT_TRUE(result) << result.error;
    EXPECT_GT(result.polygons, 0);
    EXPECT_TRUE(nav.HasMesh());
    std::vector<Vec3> corners;
    EXPECT_EQ(nav.FindPath({-15, 0, 0}, {15, 0, 0}, corners), NavPathStatus::Complete);
    ASSERT_EQ(corners.size(), 2u) << "a straight line";
    EXPECT_NEAR(corners.back().x, 15.0f, 0.05f);
    EXPECT_NEAR(corners.back().y, 0.0f, 0.15f);
    // The agent's radius is kept from the floor's edge.
    const auto nearEdge = nav.NearestPoint({19.9f, 0, 0});
    ASSERT_TRUE(nearEdge.has_value());
    // The floor ends at 20, so with a radius of 0.5 and 0.15 of slack the point may lie no further
    // out than 19.65.
    EXPECT_LE(nearEdge->x, 20.0f - 0.5f + 0.15f);
}

// A platform without threads (the web page) bakes every tile on the calling thread, to the same mesh.
TEST_F(NavSurfaceTest, WithoutThreadsTheBakeMakesTheSameMeshOnTheCallingThread) {
    const NavBakeResult threaded = surface->Bake();
    ASSERT_TRUE(threaded) << threaded.error;
    SetThreadsAvailable(false);
    const NavBakeResult alone = surface->Bake();
    // Switched back before the assertion, which would otherwise leave the test with threads still
    // off for those that follow.
    SetThreadsAvailable(true);
    ASSERT_TRUE(alone) << alone.error;
    EXPECT_EQ(alone.polygons, threaded.polygons);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    EXPECT_EQ(UsableThreads(), std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
}

TEST_F(NavSurfaceTest, WallsOnEitherKindOfLayerAreWalkedAround) {
    for (int layer : {0, kObstacleLayer}) {
        SceneObject& wall = AddBox("Wall", {0, 1.5f, 0}, {1, 3, 16}, layer);
        ASSERT_TRUE(surface->Bake()) << layer;
        std::vector<Vec3> corners;
        EXPECT_EQ(nav.FindPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete) << layer;
        // The wall is 16 long and centred, so its ends are at z = -8 and 8.
        EXPECT_TRUE(GoesAround(corners, 8.0f)) << layer;
        world.Destroy(wall);
        // Lets the world settle after the removal, so the next pass bakes with its own wall only.
        Step();
    }
}

TEST_F(NavSurfaceTest, NoIslandIsLeftInsideATallObstacle) {
    AddBox("Rock", {0, 2, 0}, {6, 4, 6}, kObstacleLayer);
    ASSERT_TRUE(surface->Bake());
    // The search has to reach beyond the rock's sides at 3, or there would be nothing to find when
    // the inside is rightly empty.
    const auto nearest = nav.NearestPoint({0, 0, 0}, {5, 4, 5});
    ASSERT_TRUE(nearest.has_value());
    // Outside the rock by the agent's radius, less the 1.3 cells Recast may cut off an outline.
    EXPECT_GE(std::max(std::fabs(nearest->x), std::fabs(nearest->z)), 3.0f + 0.5f - 1.3f * 0.25f);
}

TEST_F(NavSurfaceTest, TriggersAndLowStepsDoNotBlockButTallBoxesDo) {
    AddBox("Zone", {0, 1.5f, 0}, {1, 3, 40}, 0, /*trigger*/ true);
    AddBox("Kerb", {5, 0.15f, 0}, {1, 0.3f, 40}, kObstacleLayer);
    ASSERT_TRUE(surface->Bake());
    std::vector<Vec3> corners;
    EXPECT_EQ(nav.FindPath({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Complete);
    // Two corners mean a straight line, so neither the full-height trigger nor the 0.3 high kerb
    // forced a detour, although the kerb is on the obstacle layer.
    EXPECT_EQ(corners.size(), 2u);
    AddBox("Fence", {-5, 1, 0}, {1, 2, 40}, kObstacleLayer);  // from edge to edge
    ASSERT_TRUE(surface->Bake());
    // The fence cuts the floor in two, so the path can only run to the near part, short of the
    // fence's face at x = -5.5.
    EXPECT_EQ(nav.FindPath({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Partial);
    EXPECT_LT(corners.back().x, -5.0f) << "ends on the near side of the fence";
}

TEST_F(NavSurfaceTest, AMeshOnAnotherHeightIsWalkedOnWhereItFacesUp) {
    // A raised deck wound clockwise seen from above faces up; the same deck wound the other way
    // faces down and is not walked on.
    struct Case {
        std::vector<std::uint32_t> triangles;
        bool walkable;
    };
    // For the first triangle the edges from corner 0 are (0, 0, 8) and (8, 0, 0), whose cross
    // product is (0, 64, 0), pointing up. Swapping two corners turns it to -64.
    for (const Case& c : {Case{{0, 1, 2, 2, 1, 3}, true}, Case{{0, 2, 1, 2, 3, 1}, false}}) {
        SceneObject* deck = nullptr;
        {
            // The collider receives its mesh only after it has been added, so both steps stay
            // inside one build scope. The pointer is declared outside because the deck is
            // destroyed later.
            World::BuildScope scope(world);
            deck = &world.CreateObject("Deck");
            deck->GetTransform().SetPosition({0, 5, 0});
            deck->AddComponent<MeshCollider>().mesh = {{{-4, 0, -4}, {-4, 0, 4}, {4, 0, -4}, {4, 0, 4}},
                                                       c.triangles};
        }
        ASSERT_TRUE(surface->Bake());
        // Searched close around the deck at height 5, so the floor at 0 cannot answer in its
        // place.
        const auto onDeck = nav.NearestPoint({0, 5.5f, 0}, {1, 1, 1});
        EXPECT_EQ(onDeck.has_value(), c.walkable);
        world.Destroy(*deck);
        Step();
    }
}

TEST_F(NavSurfaceTest, ABakeThatCannotWorkSaysWhyAndKeepsTheMeshItHad) {
    // A good bake comes first, so that there is a mesh for the failed ones to keep.
    ASSERT_TRUE(surface->Bake());
    struct Case {
        const char* name;
        std::function<void(NavSurface&)> setUp;
        const char* says;
    };
    // Each case spoils the settings in its own way. The wide agent's radius of 25 is more than the
    // 20 from the floor's centre to its edge, so no ground remains once the radius is kept clear.
    const std::vector<Case> cases{
        {"nothing on the walkable layers", [](NavSurface& s) { s.walkableLayers = 1u << 5; },
         "no walkable surface"},
        {"everything an obstacle", [](NavSurface& s) { s.obstacleLayers = 1u; }, "no walkable surface"},
        {"an agent too wide for the floor",
         [](NavSurface& s) {
             s.agentRadius = 25.0f;
             s.cellSize = 0.5f;
         },
         "no walkable surface left"},
        {"no height", [](NavSurface& s) { s.agentHeight = 0.0f; }, "bad bake settings"},
        {"a cell size far too small", [](NavSurface& s) { s.cellSize = 0.001f; },
         "too large for a cell size"},
    };
    for (const Case& c : cases) {
        NavSurface saved = *surface;  // fields only
        c.setUp(*surface);
        const NavBakeResult result = surface->Bake();
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
        EXPECT_TRUE(nav.HasMesh()) << c.name;
        std::vector<Vec3> corners;
        // Having a mesh is not enough: it must still be the whole floor, so the path across it has
        // to be complete.
        EXPECT_EQ(nav.FindPath({-15, 0, 0}, {15, 0, 0}, corners), NavPathStatus::Complete) << c.name;
        // All cases share one surface, so whatever a case changes must be put back here. A new
        // case that touches another field needs its own line, or the cases after it would fail for
        // the wrong reason.
        surface->agentRadius = saved.agentRadius;
        surface->agentHeight = saved.agentHeight;
        surface->walkableLayers = saved.walkableLayers;
        surface->obstacleLayers = saved.obstacleLayers;
        surface->cellSize = saved.cellSize;
    }
}

TEST_F(NavSurfaceTest, ASceneWithNoCollidersBakesNothing) {
    world.Destroy(*world.Find("Floor"));
    Step();
    const NavBakeResult result = surface->Bake();
    EXPECT_FALSE(result);
    EXPECT_FALSE(nav.HasMesh());
    std::vector<Vec3> corners;
    // With no mesh at all, queries give their plain negative answers instead of failing.
    EXPECT_EQ(nav.FindPath({0, 0, 0}, {1, 0, 0}, corners), NavPathStatus::NoPath);
    EXPECT_FALSE(nav.NearestPoint({0, 0, 0}).has_value());
}

TEST_F(NavSurfaceTest, PathsToPointsOffTheMeshOrUnreachableAreToldApart) {
    AddBox("Island", {0, 0.5f, 30}, {6, 1, 6});  // 10 m beyond the floor's edge
    ASSERT_TRUE(surface->Bake());
    std::vector<Vec3> corners;
    // The island's top, at height 1, is on the mesh but cut off from the floor. The path then
    // leads as far as it can and is reported as partial.
    EXPECT_EQ(nav.FindPath({0, 0, 0}, {0, 1, 30}, corners), NavPathStatus::Partial);
    EXPECT_FALSE(corners.empty());
    EXPECT_LT(corners.back().z, 20.0f);
    EXPECT_EQ(nav.FindPath({0, 0, 0}, {0, 0, 100}, corners), NavPathStatus::NoPath);
    // The vector still held the partial path from the query before, so this shows that a failed
    // search clears it.
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavSurfaceTest, TheMeshLastsAsLongAsItsSurface) {
    ASSERT_TRUE(surface->Bake());
    DebugLines lines;
    nav.DrawNavMesh(lines);
    EXPECT_GE(lines.segments.size(), 4u);
    // Disabling the surface is enough to take its mesh out of the navigation; the object need not
    // be destroyed.
    surface->SetEnabled(false);
    EXPECT_FALSE(nav.HasMesh());
}

TEST_F(NavSurfaceTest, SettingsLoadFromContent) {
    const auto roots = ContentLoader(world).LoadObjects(
        nlohmann::json::parse(R"({"objects": [{"name": "Level", "components": [{"type": "NavSurface",
            "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.3, "agentSlope": 40,
            "walkableLayers": 3, "obstacleLayers": 512, "cellSize": 0.2, "cellHeight": 0.1}]}]})"),
        "level.json");
    const NavSurface& loaded = *roots.at(0)->GetComponent<NavSurface>();
    EXPECT_FLOAT_EQ(loaded.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(loaded.agentSlope, 40.0f);
    EXPECT_EQ(loaded.walkableLayers, 3u);
    // Layer settings are bit masks: 512 is bit 9 alone, and the walkable 3 is bits 0 and 1.
    EXPECT_EQ(loaded.obstacleLayers, 512u);
    EXPECT_FLOAT_EQ(loaded.cellHeight, 0.1f);
}

}  // namespace
}  // namespace engine::test
