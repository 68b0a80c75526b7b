// Frame cost of the forward renderer on this machine's GL (Mesa llvmpipe here: a software
// rasteriser, so the figures say nothing about a phone), and of the CPU-side effect work.
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "bench/render/BenchFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// 200 meshes on a 20 x 10 grid in front of the camera, and 1,000 particles in 4 effects.
void BuildScene(engine::World& world, int meshes, int particles) {
    // The camera sits 8 up and 10 behind the origin and looks down towards +z, where the grid and
    // the effects lie.
    auto& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(0, 8, -10));
    camera.GetTransform().LookAt(Vec3(0, 0, 8));
    camera.AddComponent<engine::Camera>();
    auto& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::LookRotation(Vec3(0.6f, -1.0f, 0.7f)));
    sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
    // Four meshes are shared by all the objects, while the material is built anew for each one.
    const std::shared_ptr<engine::Mesh> shapes[] = {engine::Mesh::Box(), engine::Mesh::Sphere(0.5f),
                                                    engine::Mesh::Cylinder(), engine::Mesh::Cone()};
    for (int i = 0; i < meshes; ++i) {
        auto& object = world.CreateObject("Mesh");
        // Columns run along x from -10 to 9 and rows go back 1.5 apart. Mesh 47 is column 7 of row
        // 2, so it stands at x = -3, z = 3.
        object.GetTransform().SetPosition(
            Vec3(static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) * 1.5f));
        engine::Material material;
        material.color = Vec4(0.3f + 0.03f * static_cast<float>(i % 20), 0.5f, 0.4f, 1.0f);
        material.shading = i % 2 == 0 ? engine::Shading::Flat : engine::Shading::Toon;
        // As 20 is a multiple of 4, each column holds a single shape: mesh 47 takes shape 3, the
        // cone, and being odd it is toon shaded.
        object.AddComponent<engine::MeshRenderer>(shapes[i % 4], material);
    }
    for (int e = 0; e < 4 && particles > 0; ++e) {
        auto& object = world.CreateObject("Effect");
        object.GetTransform().SetPosition(Vec3(-6.0f + 4.0f * static_cast<float>(e), 1.0f, 6.0f));
        auto& effect = object.AddComponent<engine::ParticleSystem>();
        // The division drops a remainder: 1,000 particles give 250 per effect, but 1,002 would
        // also give 250.
        effect.maxParticles = particles / 4;
        effect.startLifetime = 1e6f;  // they stay: the count holds for the whole run
        effect.rateOverTime = 0.0f;
        effect.startSpeed = 0.0f;
        effect.shapeRadius = 1.5f;
        effect.Emit(particles / 4);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    engine::World world;
    const int width = static_cast<int>(state.range(0));
    // Multiplying before dividing keeps the 16:9 height exact in integers: 1280 gives 720 and 640
    // gives 360.
    auto& renderer = bench::OpenOffscreen(world, width, width * 9 / 16);
    // The scene is built before the timed loop, so the figure covers drawing alone.
    BuildScene(world, 200, 1000);
    for (auto _ : state) bench::DrawFrame(world, renderer);
    bench::CountFrame(state, renderer);
}
BENCHMARK(BM_RenderFrame)->Arg(1280)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_SimulateParticles(benchmark::State& state) {
    engine::World world;
    auto& effect = world.CreateObject("Effect").AddComponent<engine::ParticleSystem>();
    effect.maxParticles = static_cast<int>(state.range(0));
    // At a sixtieth of a second per step, this lifetime lasts 60 million iterations, so the
    // particle count stays level throughout the measurement.
    effect.startLifetime = 1e6f;
    effect.rateOverTime = 0.0f;
    effect.gravity = 1.0f;
    effect.Emit(effect.maxParticles);
    for (auto _ : state) effect.Simulate(1.0f / 60.0f);
    // Counting one item per particle per step makes the report give particles simulated per
    // second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SimulateParticles)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
