// The first five seconds of a battle entered as the loading screen enters it: the worst frame after
// the switch to the "Level" scene (the controller's start, with the level's pieces and its
// navigation, the first waves coming in), on the threads the machine gives and on one thread
// (as the web build runs). Headless, the game's content, level 0, the hero walking up the path
// into the first waves from the start. The frame
// that starts the load and the switch frame are the loading screen's and are reported apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/InputTimeline.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"
#include "game/content/GameSetup.h"
#include "game/enemies/EnemyAI.h"
#include "tests/game/support/TempSave.h"

namespace game::bench {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrames = 300;  // five seconds

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BattleStartWorstFrame(benchmark::State& state) {
    const bool threads = state.range(0) != 0;
    double worst = 0.0, first = 0.0, loading = 0.0, median = 0.0;
    int enemies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SetThreadsAvailable(threads);
        testing::TempSave save;
        engine::World world;
        RegisterGame(world, Setup{true, false});
        // Forward, held from the battle's first frames on.
        world.GetService<engine::TimelinePlayer>().SetEvents(
            engine::ParseTimelineText(R"([{"t": 0.1, "press": "<Keyboard>/w"}])", "bench"));
        world.SetWaitForPreparation(true);
        world.LoadNow(FirstScene());
        world.Tick(kStep);
        SelectLevel(world, 0);
        world.LoadNow("Menu");
        world.Tick(kStep);
        state.ResumeTiming();
        loading += MillisecondsOf([&] {
            world.LoadInBackground("Level", true);
            world.Tick(kStep);  // the load's preparation, then the switch at the frame's end
        });
        std::vector<double> frames;
        for (int i = 0; i < kFrames; ++i) frames.push_back(MillisecondsOf([&] { world.Tick(kStep); }));
        state.PauseTiming();
        enemies = 0;
        for (engine::SceneObject* root : world.Roots())
            enemies += root->GetComponent<EnemyAI>() != nullptr ? 1 : 0;
        first += frames.front();
        worst += *std::max_element(frames.begin(), frames.end());
        std::nth_element(frames.begin(), frames.begin() + kFrames / 2, frames.end());
        median += frames[kFrames / 2];
        engine::SetThreadsAvailable(true);
        state.ResumeTiming();
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["worstFrameMs"] = benchmark::Counter(worst, perIteration);
    state.counters["firstFrameMs"] = benchmark::Counter(first, perIteration);
    state.counters["medianFrameMs"] = benchmark::Counter(median, perIteration);
    state.counters["loadingFrameMs"] = benchmark::Counter(loading, perIteration);
    state.counters["enemies"] = enemies;  // in play at the end: the waves had begun
}
BENCHMARK(BM_BattleStartWorstFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
}  // namespace game::bench
