// The frame of a battle (see BattleScene). The drawCalls counter is what the GPU's front end
// pays per frame; the time is Mesa llvmpipe's here, no phone's.
#include <benchmark/benchmark.h>

#include "bench/render/BattleScene.h"
#include "bench/render/BenchFrame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/CameraFollow.h"

namespace {

// state.range(0) 1: the camera follows the hero, whose silhouette shows through what hides him
// (a second pass over his meshes where enemies stand in front of him).
void BM_BattleFrame(benchmark::State& state) {
    engine::World world;
    auto& renderer = bench::OpenOffscreen(world, 1280, 720);
    const bench::BattleScene scene = bench::BattleScene::Build(world);
    if (state.range(0) == 1) {
        world.CreateObject("Follower").AddComponent<engine::CameraFollow>().target =
            &world.Find("Hero")->GetTransform();
    }
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        scene.Animate(time);
        bench::DrawFrame(world, renderer);
    }
    bench::CountFrame(state, renderer);
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
