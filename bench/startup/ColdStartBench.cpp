// Cold start as a player's device sees it: the whole program, from exec to exit, loading the
// first level and running one frame, headless and drawn. Wall time of the process, output discarded.
// KELM=path/to/kelm times another build the same way (an older one, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

int RunOnce(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Times the program run with the given options after its own: its own data folder, so the runs
// never touch the user's save; after the first run it holds a save, as a returning player's phone does.
void TimeColdStart(benchmark::State& state, const std::vector<std::string>& options) {
    std::string data = (std::filesystem::temp_directory_path() / "kelm-bench-XXXXXX").string();
    if (mkdtemp(data.data()) == nullptr) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    const char* other = std::getenv("KELM");
    std::vector<std::string> command = {other != nullptr ? other : KELM_BINARY, "--data-dir", data};
    command.insert(command.end(), options.begin(), options.end());
    for (auto _ : state) {
        if (RunOnce(command) != 0) {
            state.SkipWithError("kelm failed");
            break;
        }
    }
    std::filesystem::remove_all(data);
}

void BM_ColdStartLevel(benchmark::State& state) {
    TimeColdStart(state, {"--headless", "--scene", "Level", "--level", "0", "--frames", "1"});
}
BENCHMARK(BM_ColdStartLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same start drawn: the GL context, the renderer's programs and uploads, the first picture
// (read back and written as a PNG, the only way a run without a screen draws). On these machines
// the driver is Mesa's llvmpipe, which compiles and rasterises on the CPU.
void BM_ColdStartLevelDrawn(benchmark::State& state) {
    const std::string picture = (std::filesystem::temp_directory_path() / "kelm-bench-start.png").string();
    TimeColdStart(state, {"--headless", "--scene", "Level", "--level", "0", "--frames", "1", "--screenshot",
                          picture, "--size", "1280x720"});
    std::filesystem::remove(picture);
}
BENCHMARK(BM_ColdStartLevelDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
