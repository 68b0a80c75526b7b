// The bot's battles as the soak and the end-to-end tests play them: the whole program, headless,
// the bot playing two minutes of each level from an empty data folder, and the whole game from
// a first launch. The counter gameSecondsPerSecond is game time over wall time (start-up
// included, BM_BotStartUp shows how much of it that is); KELM=path/to/kelm runs another build the
// same way (an older one, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/support/ContentCounts.h"

extern char** environ;

namespace {

// One run of the program in a data folder of its own, made empty for it; true when it exits 0.
bool PlayOnce(benchmark::State& state, const std::string& arguments) {
    state.PauseTiming();
    std::string data = (std::filesystem::temp_directory_path() / "kelm-bot-bench-XXXXXX").string();
    const bool made = mkdtemp(data.data()) != nullptr;
    state.ResumeTiming();
    if (!made) return false;
    const char* other = std::getenv("KELM");
    // No shell: the program and each argument go as they are, and its output to /dev/null.
    std::vector<std::string> words{
        other != nullptr ? other : KELM_BINARY, "--headless", "--bot", "--seed", "1", "--data-dir", data};
    std::istringstream rest(arguments);
    for (std::string word; rest >> word;) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    const bool played = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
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
// Each level the catalogue has.
BENCHMARK(BM_BotBattle)
    ->DenseRange(0, game::testing::LevelCount() - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The start-up and the end alone, a tenth of a second of play between them: what each run above
// spends outside its battle's frames.
void BM_BotStartUp(benchmark::State& state) {
    Play(state, "--scene Level --level 0 --seconds 0.1", 0.1);
}
BENCHMARK(BM_BotStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotWholeGame(benchmark::State& state) {
    Play(state, "--seconds 1500", 1500.0);
}
BENCHMARK(BM_BotWholeGame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
