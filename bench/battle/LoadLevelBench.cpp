// Entering the battle as the loading screen does: the background preparation of the "Level"
// scene (each step's wall time, from the load itself), the switch that builds it, and the first
// battle frame, in which the controller prints the level's pieces and bakes the navigation mesh
// (the bake is timed again on its own). The game's content, headless, level 0; fonts are
// process-wide, so only the first iteration opens them. Also the cost of the sound step with
// nothing cached.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "game/content/GameSetup.h"
#include "tests/game/support/TempSave.h"

namespace game::bench {
namespace {

constexpr double kStep = 1.0 / 60.0;

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadLevel(benchmark::State& state) {
    std::map<std::string, double> totals;
    for (auto _ : state) {
        state.PauseTiming();
        testing::TempSave save;
        engine::World world;
        RegisterGame(world, Setup{true, false});
        world.SetWaitForPreparation(true);
        world.LoadNow(FirstScene());
        world.Tick(kStep);
        SelectLevel(world, 0);
        world.LoadNow("Menu");  // leaves the first scene's own load behind
        state.ResumeTiming();
        std::shared_ptr<engine::SceneLoad> load;
        const double switchFrame = MillisecondsOf([&] {
            load = world.LoadInBackground("Level", true);
            world.Tick(kStep);
        });
        totals["firstFrameMs"] += MillisecondsOf([&] { world.Tick(kStep); });
        state.PauseTiming();
        double prepared = 0.0;
        for (const engine::PrepareStepTime& step : load->StepTimes()) {
            totals[step.name + "Ms"] += step.seconds * 1e3;
            prepared += step.seconds * 1e3;
        }
        totals["switchMs"] += switchFrame - prepared;
        auto* surface = world.Find("GameControl")->GetComponent<engine::NavSurface>();
        totals["bakeMs"] += MillisecondsOf([&] { surface->Bake(); });
        state.ResumeTiming();
    }
    for (const auto& [name, total] : totals)
        state.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// What the preparation's sound step costs when the clips are not in yet: every clip file of the
// build read into a fresh cache (the start-up reads the battle's today, so the step finds them in).
void BM_ReadEveryClipCold(benchmark::State& state) {
    const std::filesystem::path folder = engine::World().GetService<engine::Audio>().ClipFolder();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
    }
    for (auto _ : state) {
        engine::ClipCache clips(folder);
        for (const std::string& name : names) benchmark::DoNotOptimize(clips.Find(name)->Samples().data());
    }
    state.counters["clips"] = static_cast<double>(names.size());
}
BENCHMARK(BM_ReadEveryClipCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace game::bench
