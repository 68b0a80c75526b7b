#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneLoad.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "game/content/GameSetup.h"
#include "game/data/LevelCatalogue.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/TempSave.h"

namespace game {
namespace {

constexpr double kStep = 1.0 / 60.0;

// The game registered and its first scene entered, headless and offline, loads ending in the
// frame they begin, as a headless run plays.
void StartTheGame(engine::World& world) {
    RegisterGame(world, game::Setup{true, false});
    world.SetWaitForPreparation(true);
    world.LoadNow(FirstScene());
    world.Tick(kStep);
}

// The battle entered as the loading screen enters it, through the shipped content, with threads
// and without (as the web build runs): for every level, the mesh baked ahead is the one the
// controller starts with, and it is the same mesh, to the byte, as a bake of the built level.
TEST(LevelNavigationTest, EveryLevelStartsOnTheMeshBakedAheadWhichIsTheMeshOfTheBuiltLevel) {
    for (const bool threads : {true, false}) {
        engine::SetThreadsAvailable(threads);
        testing::TempSave save;
        engine::World world;
        StartTheGame(world);
        const auto& cache = world.GetService<engine::NavWorld>().BakeCache();
        const int levels = static_cast<int>(CrossScene::Instance()->levelConfig->levels.size());
        ASSERT_GT(levels, 0);
        for (int level = 0; level < levels; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + (threads ? "" : ", one thread"));
            world.LoadNow("Menu");
            world.Tick(kStep);
            SelectLevel(world, level);
            const auto load = world.LoadInBackground("Level", true);
            world.Tick(kStep);  // prepared, and switched at the frame's end
            ASSERT_TRUE(load->IsDone());
            EXPECT_EQ(cache->Size(), 1u);
            world.Tick(kStep);  // the controller starts: the pieces, the mesh
            EXPECT_EQ(cache->Size(), 0u) << "the start baked for itself";
            auto& nav = world.GetService<engine::NavWorld>();
            ASSERT_TRUE(nav.HasMesh());
            const std::uint64_t ahead = nav.MeshHash();

            auto* surface = world.Find("GameControl")->GetComponent<engine::NavSurface>();
            const engine::NavBakeResult again = surface->Bake();
            ASSERT_TRUE(again) << again.error;
            EXPECT_GT(again.polygons, 0);
            EXPECT_EQ(nav.MeshHash(), ahead);
        }
    }
    engine::SetThreadsAvailable(true);
}

// Every shipped level starts from the mesh the build baked for it (cmake/BakeNavMeshes.cmake),
// which is, to the byte, the mesh a bake of the built level makes. On other content (KELM_ASSETS)
// only the levels whose geometry the build baked start from a file, and from the same mesh.
TEST(LevelNavigationTest, EveryLevelStartsFromTheMeshTheBuildBakedWhichIsTheMeshABakeMakes) {
    const bool shipped = !std::getenv("KELM_ASSETS");
    testing::TempSave save;
    engine::World world;
    StartTheGame(world);
    auto& nav = world.GetService<engine::NavWorld>();
    const int levels = static_cast<int>(CrossScene::Instance()->levelConfig->levels.size());
    int fromFiles = 0;
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        nav.BakeCache()->SetShippedFolder(KELM_NAVMESH_DIR);
        const std::size_t read = nav.BakeCache()->FilesRead();
        world.LoadNow("Menu");
        world.Tick(kStep);
        SelectLevel(world, level);
        world.LoadNow("Level");
        world.Tick(kStep);
        ASSERT_TRUE(nav.HasMesh());
        const bool fromFile = nav.BakeCache()->FilesRead() == read + 1;
        if (shipped) {
            EXPECT_TRUE(fromFile) << "the shipped mesh, not a bake";
        }
        fromFiles += fromFile ? 1 : 0;
        const std::uint64_t started = nav.MeshHash();

        nav.BakeCache()->SetShippedFolder({});
        const engine::NavBakeResult baked =
            world.Find("GameControl")->GetComponent<engine::NavSurface>()->Bake();
        ASSERT_TRUE(baked) << baked.error;
        EXPECT_EQ(nav.MeshHash(), started);
    }
    EXPECT_GT(fromFiles, 0);
}

// A level whose pieces changed between the load's start and the controller's start (here: the
// level selected anew) is baked by the start itself, never from the stale mesh.
TEST(LevelNavigationTest, AMeshBakedAheadForOtherGeometryIsNotUsed) {
    testing::TempSave save;
    engine::World world;
    StartTheGame(world);
    if (CrossScene::Instance()->levelConfig->levels.size() < 2) GTEST_SKIP() << "one level only";
    world.LoadNow("Menu");  // leaves the first scene's own load behind
    world.Tick(kStep);
    SelectLevel(world, 0);
    world.LoadInBackground("Level", true);
    SelectLevel(world, 1);  // after the preparation started: it baked level 0
    world.Tick(kStep);
    world.Tick(kStep);
    auto& nav = world.GetService<engine::NavWorld>();
    ASSERT_TRUE(nav.HasMesh());
    EXPECT_EQ(nav.BakeCache()->Size(), 1u) << "level 0's mesh stays unused";
    const std::uint64_t started = nav.MeshHash();
    ASSERT_TRUE(world.Find("GameControl")->GetComponent<engine::NavSurface>()->Bake());
    EXPECT_EQ(nav.MeshHash(), started);
}

}  // namespace
}  // namespace game
