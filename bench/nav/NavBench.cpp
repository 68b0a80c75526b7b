// The navigation bake of a battle level and crowd updates of enemies chasing the hero.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/physics/BenchLevel.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::bench {
namespace {

struct NavScene {
    NavScene() {
        world.GetService<PhysicsWorld>();
        BuildLevel(world);
        surface = &world.CreateObject("Level").AddComponent<NavSurface>();
        surface->obstacleLayers = 1u << kObstacleLayer;
    }
    World world;
    NavSurface* surface = nullptr;
};

// Bake of a level 200 m long: 10 ground pieces, 40 obstacles, the default agent.
void BM_BakeLevel(benchmark::State& state) {
    NavScene scene;
    int polygons = 0;
    for (auto _ : state) {
        const NavBakeResult result = scene.surface->Bake();
        if (!result) state.SkipWithError(result.error.c_str());
        polygons = result.polygons;
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

// One crowd update (the Navigation phase) with N agents all asked, every frame, to chase a
// target that circles through the middle of the level.
void BM_CrowdChase(benchmark::State& state) {
    NavScene scene;
    if (!scene.surface->Bake()) {
        state.SkipWithError("bake failed");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f);
    std::uniform_real_distribution<float> z(60.0f, 140.0f);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject& enemy = scene.world.CreateObject("Enemy");
        enemy.GetTransform().SetPosition({x(random), 0.0f, z(random)});
        auto& agent = enemy.AddComponent<NavAgent>();
        agent.stoppingDistance = 1.5f;
        agents.push_back(&agent);
    }
    scene.world.Tick(1.0 / 60.0);  // sets the frame time the crowd steps by
    NavWorld& nav = scene.world.GetService<NavWorld>();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        const Vec3 hero{6.0f * std::sin(t), 0.0f, 100.0f + 30.0f * std::sin(0.2f * t)};
        for (NavAgent* agent : agents) agent->SetDestination(hero);
        nav.Step(FramePhase::Navigation);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdChase)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::bench
