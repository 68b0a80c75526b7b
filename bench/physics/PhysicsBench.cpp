// Casts against a level of the size a battle has: 10 ground pieces, 40 obstacles, 60 enemies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/physics/BenchLevel.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine::bench {
namespace {

// The shared level plus 60 capsules placed from a fixed seed, so each benchmark below starts from
// the same layout.
struct CastScene {
    CastScene() {
        BuildLevel(world);
        World::BuildScope scope(world);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(-10.0f, 10.0f);
        std::uniform_real_distribution<float> z(0.0f, 200.0f);
        for (int i = 0; i < 60; ++i) {
            SceneObject& enemy = world.CreateObject("Enemy");
            enemy.SetLayer(kEnemyLayer);
            enemy.GetTransform().SetPosition({x(random), 1.0f, z(random)});
            enemy.AddComponent<CapsuleCollider>().radius = 0.4f;
        }
    }
    World world;
    // Initialised from world, so it has to stay declared after it. Both members are ready before
    // the constructor body runs, which means the physics service is fetched before the first
    // collider is added.
    PhysicsWorld& physics = world.GetService<PhysicsWorld>();
};

// 1,000 sphere casts of the hero's kind: radius 0.25, reach 12 m, against the enemies' layer,
// from points along the level in every direction.
void BM_SphereCasts(benchmark::State& state) {
    CastScene scene;
    // One frame runs ahead of the timed loop, which keeps the first frame's work out of the cast
    // times.
    scene.world.Tick(1.0 / 60.0);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f);
    std::uniform_real_distribution<float> z(0.0f, 200.0f);
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * kPi);
    // Drawn in advance so that the random numbers and the trigonometry are not timed.
    std::vector<std::pair<Vec3, Vec3>> casts;
    for (int i = 0; i < 1000; ++i) {
        const float a = angle(random);
        // The direction is level and of unit length: a = 0 points along +z, a = pi / 2 along +x.
        // Origins share the enemies' height of 1.
        casts.push_back({{x(random), 1.0f, z(random)}, {std::sin(a), 0.0f, std::cos(a)}});
    }
    const std::uint32_t mask = 1u << kEnemyLayer;
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : casts) {
            hits += scene.physics.SphereCast(origin, 0.25f, direction, 12.0f, mask).has_value() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
    // hits adds up over all the passes, so it is divided by passes times casts: 10,000 hits in 40
    // passes give 10,000 / 40,000 = 0.25.
    state.counters["hitRate"] =
        static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 1000.0);
}
BENCHMARK(BM_SphereCasts)->Unit(benchmark::kMillisecond);

// The same casts against every layer, ground and obstacles included.
void BM_SphereCastsAllLayers(benchmark::State& state) {
    CastScene scene;
    scene.world.Tick(1.0 / 60.0);
    // The same seed and the same order of draws as in BM_SphereCasts give the same origins and
    // headings; changing either one breaks the comparison.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f);
    std::uniform_real_distribution<float> z(0.0f, 200.0f);
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * kPi);
    std::vector<std::pair<Vec3, Vec3>> casts;
    for (int i = 0; i < 1000; ++i) {
        const float a = angle(random);
        // The y of -0.2 drops the cast 1 m for every 5 m it travels across, so from a height of 1
        // it can come down to the ground within its 12 m reach.
        casts.push_back({{x(random), 1.0f, z(random)}, {std::sin(a), -0.2f, std::cos(a)}});
    }
    for (auto _ : state) {
        for (const auto& [origin, direction] : casts) {
            // The result is used nowhere else, so DoNotOptimize is what stops the compiler from
            // discarding the cast.
            benchmark::DoNotOptimize(scene.physics.SphereCast(origin, 0.25f, direction, 12.0f));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SphereCastsAllLayers)->Unit(benchmark::kMillisecond);

// One physics step of the level with the 60 enemies, a few triggers moving among them.
void BM_PhysicsStep(benchmark::State& state) {
    CastScene scene;
    std::vector<SceneObject*> blades;
    for (int i = 0; i < 8; ++i) {
        SceneObject& blade = scene.world.CreateObject("Blade");
        auto& sphere = blade.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 1.5f;
        blades.push_back(&blade);
    }
    float t = 0.0f;
    for (auto _ : state) {
        // Time advances per iteration rather than by the clock, so the blades follow the same path
        // however fast the machine is.
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < blades.size(); ++i) {
            // Blades start 25 m apart, and 8 * 25 = 200 spaces them evenly over the level. Each
            // moves 25 / 60 = 0.42 m a frame along z and fmod returns it to the start after 200 m,
            // while the sine sweeps it 8 m to either side.
            blades[i]->GetTransform().SetPosition(
                {8.0f * std::sin(t + i), 1.0f, std::fmod(25.0f * (t + i), 200.0f)});
        }
        // The timing covers the whole world tick as well as the moves above, not the physics phase
        // alone.
        scene.world.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::bench
