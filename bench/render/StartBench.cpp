// The first picture of a run, as `kelm --headless --screenshot` takes it: a hidden window and its
// GL context, the renderer's programs, uploads and driver state at its first frame, the read-back
// and the PNG. The driver's libraries load once per process (the video system stays up), so only
// the first iteration pays for them. The counters split an iteration's milliseconds by stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/render/BattleScene.h"
#include "bench/render/BenchFrame.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace {

void BM_FirstScreenshot(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string path = (std::filesystem::temp_directory_path() / "kelm_bench_first.png").string();
    double open = 0, draw = 0, read = 0, png = 0;
    auto lap = [](Clock::time_point& since) {
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - since).count();
        since = now;
        return ms;
    };
    for (auto _ : state) {
        engine::World world;
        Clock::time_point since = Clock::now();
        auto& renderer = bench::OpenOffscreen(world, 1280, 720);
        open += lap(since);
        bench::BattleScene::Build(world);
        since = Clock::now();
        world.Tick(1.0 / 60.0);
        world.Render();
        renderer.FinishFrame();
        draw += lap(since);
        const engine::Image picture = renderer.ReadPixels();
        read += lap(since);
        engine::Screenshot::WritePng(path, picture);
        png += lap(since);
    }
    std::filesystem::remove(path);
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["openMs"] = benchmark::Counter(open, perIteration);
    state.counters["drawMs"] = benchmark::Counter(draw, perIteration);
    state.counters["readMs"] = benchmark::Counter(read, perIteration);
    state.counters["pngMs"] = benchmark::Counter(png, perIteration);
}
BENCHMARK(BM_FirstScreenshot)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
