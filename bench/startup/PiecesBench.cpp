// What a layout costs the load beside the engine's start: making the environment pieces' templates
// by their generators (once per run, at start-up), and placing one layout's pieces in a battle
// and dressing them in its look (once per battle; the navigation bake is timed by bench_nav).
// The game's own pieces and catalogue, headless.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "game/content/GameSetup.h"
#include "game/content/LayoutLook.h"
#include "game/data/LevelCatalogue.h"

namespace game::bench {
namespace {

void BM_BuildPieceTemplates(benchmark::State& state) {
    RegisterContentTypes();
    for (auto _ : state) {
        engine::World world;
        benchmark::DoNotOptimize(LoadTemplateFiles(world, engine::AssetPath("templates/pieces")));
    }
}
BENCHMARK(BM_BuildPieceTemplates)->Unit(benchmark::kMillisecond);

// The argument is the layout's index in the catalogue.
void BM_PlaceLayout(benchmark::State& state) {
    RegisterContentTypes();
    engine::World world;
    LoadTemplateFiles(world, engine::AssetPath("templates/pieces"));
    const LevelCatalogue catalogue = LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"));
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= catalogue.levelData->levels.size()) {
        state.SkipWithError("no such layout");
        return;
    }
    const LevelProperties& layout = catalogue.levelData->levels[index];
    for (auto _ : state) {
        for (const Piece& piece : layout.Sections)
            world.Instantiate(*piece.piecePrefab.Get(), piece.postion, engine::kQuatIdentity);
        if (layout.look) LayoutLook::Apply(*layout.look, world, nullptr, nullptr);
        state.PauseTiming();
        for (engine::SceneObject* root : world.Roots()) world.Destroy(*root);
        world.Tick(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.SetLabel(layout.look ? layout.look->name : "no look");
}
BENCHMARK(BM_PlaceLayout)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game::bench
