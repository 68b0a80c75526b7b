// Cold start as a player's device sees it: the whole program, from exec to exit, loading the
// first level headless and running one frame. Wall time of the process, output discarded.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void BM_ColdStartLevel(benchmark::State& state) {
    const std::vector<std::string> command = {KELM_BINARY, "--headless", "--scene",  "Level",
                                              "--level",   "0",          "--frames", "1"};
    for (auto _ : state) {
        if (RunOnce(command) != 0) {
            state.SkipWithError("kelm failed");
            break;
        }
    }
}
BENCHMARK(BM_ColdStartLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
