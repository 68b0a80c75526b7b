// The two sides of the game's sounds: synthesising a recipe (the build step's work) and reading
// the clip it made (what a scene load costs).
#include <benchmark/benchmark.h>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/AssetPath.h"

namespace {

void BM_RenderTheme(benchmark::State& state) {
    engine::SoundRecipe theme;
    for (engine::SoundRecipe& recipe : engine::LoadSoundRecipes(engine::AssetPath("audio/music.json"))) {
        if (recipe.name == "music") theme = std::move(recipe);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Render(theme, engine::SoundClip::kDefaultSampleRate));
}
BENCHMARK(BM_RenderTheme)->Unit(benchmark::kMillisecond);

void BM_ReadTheme(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::path(KELM_CLIP_DIR) / "music.wav";
    for (auto _ : state) benchmark::DoNotOptimize(engine::SoundClip::Load(file, "music"));
}
BENCHMARK(BM_ReadTheme)->Unit(benchmark::kMillisecond);

}  // namespace
