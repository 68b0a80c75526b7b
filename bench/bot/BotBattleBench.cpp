// The bot's battles as the soak and the end-to-end tests play them: the whole program, headless,
// the bot playing two minutes of each level from an empty data folder, and the whole game from
// a first launch. The counter gameSecondsPerSecond is game time over wall time (start-up
// included); KELM=path/to/kelm runs another build the same way (an older one, to compare).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One run of the program in a data folder of its own, made empty for it; true when it exits 0.
bool PlayOnce(benchmark::State& state, const std::string& arguments) {
    state.PauseTiming();
    std::string data = (std::filesystem::temp_directory_path() / "kelm-bot-bench-XXXXXX").string();
    const bool made = mkdtemp(data.data()) != nullptr;
    state.ResumeTiming();
    if (!made) return false;
    const char* other = std::getenv("KELM");
    const std::string command = std::string(other != nullptr ? other : KELM_BINARY) +
                                " --headless --bot --seed 1 --data-dir " + data + " " + arguments +
                                " >/dev/null 2>&1";
    const bool played = std::system(command.c_str()) == 0;
    state.PauseTiming();
    std::filesystem::remove_all(data);
    state.ResumeTiming();
    return played;
}

void Play(benchmark::State& state, const std::string& arguments, double gameSeconds) {
    for (auto _ : state) {
        if (!PlayOnce(state, arguments)) {
            state.SkipWithError("kelm failed");
            return;
        }
    }
    state.counters["gameSecondsPerSecond"] = benchmark::Counter(
        gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BotBattle(benchmark::State& state) {
    Play(state, "--scene Level --level " + std::to_string(state.range(0)) + " --seconds 120", 120.0);
}
BENCHMARK(BM_BotBattle)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotWholeGame(benchmark::State& state) {
    Play(state, "--seconds 1500", 1500.0);
}
BENCHMARK(BM_BotWholeGame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
