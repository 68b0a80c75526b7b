// Memory over a long session: the bot plays 80 minutes of game time, headless, and the resident
// size (VmRSS, /proc/self/statm) is read after 5 and after 80 minutes, with the heap in use
// (glibc's mallinfo2) beside it to tell what play keeps from what the allocator holds, and the
// growth from minute 40 on, once the whole game has been seen. Each figure comes from a fresh
// process: this program runs itself as a child per iteration, since a second session in the
// same process would reuse the pages the first one freed. The child plays through the program's
// own headless loop (app::RunHeadless, stopped and resumed at each minute, which plays the same
// frames as one run), and its end state must hash as `kelm` run with the same options does, so
// that what is measured is the game the program plays (KELM=path/to/kelm names the program to
// compare with, when this is an older build). Run with --benchmark_repetitions: every iteration
// is a whole session, a few seconds long. The counters are in bytes, shown in units of 1024
// (M is MiB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Loop.h"
#include "app/Options.h"
#include "app/ReplayHash.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"

extern char** environ;

namespace {

constexpr int kFirstMinute = 5;
// By then the whole game has been won once: every level, sound and screen has been seen, and
// what grows after it grows with play alone.
constexpr int kMiddleMinute = 40;
constexpr int kLastMinute = 80;
constexpr const char* kChildFlag = "--play-session";

// Resident bytes of this process, read without allocating (a FILE would).
long ResidentBytes() {
    const int file = open("/proc/self/statm", O_RDONLY);
    if (file < 0) return -1;
    char text[128] = {};
    const ssize_t read = ::read(file, text, sizeof text - 1);
    close(file);
    long size = 0, resident = 0;
    if (read <= 0 || std::sscanf(text, "%ld %ld", &size, &resident) != 2) return -1;
    return resident * sysconf(_SC_PAGESIZE);
}

long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// The child: builds the world as a run of the game does (app::MakeWorld) for `--headless --bot` with the
// given words
// (--scene S --level K), plays minute by minute and prints, per minute, "M rss heap"; then the
// replay hash of the end state.
int PlaySession(const std::string& dataDir, const std::vector<std::string>& words) {
    app::Options options;
    options.headless = true;
    options.bot = true;
    options.dataDir = dataDir;
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        if (words[i] == "--scene") options.scene = words[i + 1];
        if (words[i] == "--level") options.level = std::stoi(words[i + 1]);
    }
    const std::unique_ptr<engine::World> made = app::MakeWorld(options);
    engine::World& world = *made;

    app::LoopControl control(options);
    for (int minute = 1; minute <= kLastMinute; ++minute) {
        options.seconds = 60.0 * minute;
        if (app::RunHeadless(world, options, control) != 0) return 1;
        std::printf("%d %ld %ld\n", minute, ResidentBytes(), HeapInUse());
    }
    nlohmann::json report = nlohmann::json::object();
    world.GetService<engine::Report>().Fill(report);
    std::printf("hash %s\n", app::ReplayHash(report).c_str());
    return 0;
}

std::string MakeDataFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "kelm-memory-bench-XXXXXX").string();
    return mkdtemp(folder.data()) != nullptr ? folder : std::string();
}

// Runs a program with its standard output into a file; the text, or nothing when it failed.
std::optional<std::string> RunForOutput(std::vector<std::string> words) {
    const std::string out = (std::filesystem::temp_directory_path() / "kelm-memory-bench-out").string() +
                            std::to_string(getpid());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    std::ostringstream text;
    text << std::ifstream(out).rdbuf();
    std::filesystem::remove(out);
    if (!ran) return std::nullopt;
    return text.str();
}

// The program's own replay hash for the same session, run once per set of words.
std::string ProgramHash(const std::string& words) {
    static std::map<std::string, std::string> known;
    if (const auto found = known.find(words); found != known.end()) return found->second;
    const std::string data = MakeDataFolder();
    const std::string report = data + "/report.json";
    const char* other = std::getenv("KELM");
    std::vector<std::string> command{other != nullptr ? other : KELM_BINARY, "--headless", "--bot"};
    command.insert(command.end(), {"--data-dir", data, "--report", report});
    command.insert(command.end(), {"--seconds", std::to_string(60 * kLastMinute)});
    std::istringstream rest(words);
    for (std::string word; rest >> word;) command.push_back(word);
    std::string hash;
    if (RunForOutput(command)) {
        std::ifstream in(report);
        hash = nlohmann::json::parse(in, nullptr, false).value("replayHash", "");
    }
    std::filesystem::remove_all(data);
    return known[words] = hash;
}

void Session(benchmark::State& state, const std::string& words) {
    struct Minute {
        double rss = 0.0, heap = 0.0;
    };
    std::map<int, Minute> minutes;
    std::string hash;
    for (auto _ : state) {
        const std::string data = MakeDataFolder();
        std::vector<std::string> command{"/proc/self/exe", kChildFlag, data};
        std::istringstream rest(words);
        for (std::string word; rest >> word;) command.push_back(word);
        const auto output = RunForOutput(command);
        std::filesystem::remove_all(data);
        if (!output) {
            state.SkipWithError("the session failed");
            return;
        }
        std::istringstream lines(*output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            if (line.starts_with("hash ")) {
                fields >> hash >> hash;
                continue;
            }
            int minute = 0;
            long rss = 0, heap = 0;
            if (fields >> minute >> rss >> heap) {
                minutes[minute].rss += static_cast<double>(rss);
                minutes[minute].heap += static_cast<double>(heap);
            }
        }
    }
    if (!minutes.contains(kFirstMinute) || !minutes.contains(kMiddleMinute) ||
        !minutes.contains(kLastMinute)) {
        state.SkipWithError("the session printed no figures");
        return;
    }
    if (hash != ProgramHash(words)) {
        state.SkipWithError("the session played another game than the program (replay hashes differ)");
        return;
    }
    const auto counter = [&state](double total) {
        return benchmark::Counter(total / static_cast<double>(state.iterations()),
                                  benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    const Minute first = minutes[kFirstMinute], middle = minutes[kMiddleMinute], last = minutes[kLastMinute];
    state.counters["rss5"] = counter(first.rss);
    state.counters["rss80"] = counter(last.rss);
    state.counters["rssGrowth"] = counter(last.rss - first.rss);
    state.counters["rssGrowthFrom40"] = counter(last.rss - middle.rss);
    state.counters["heap5"] = counter(first.heap);
    state.counters["heap80"] = counter(last.heap);
    state.counters["heapGrowth"] = counter(last.heap - first.heap);
    state.counters["heapGrowthFrom40"] = counter(last.heap - middle.heap);
}

// The whole game from a first launch: menus, the guide, every level, the shop, the revival
// offer, the levels again once the last is won.
void BM_SessionWholeGame(benchmark::State& state) {
    Session(state, "");
}
BENCHMARK(BM_SessionWholeGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// From the first battle: the same game without the menus of a first launch before it.
void BM_SessionFromBattle(benchmark::State& state) {
    Session(state, "--scene Level --level 0");
}
BENCHMARK(BM_SessionFromBattle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == kChildFlag) {
        try {
            return PlaySession(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        } catch (const std::exception& error) {
            std::cerr << "bench_memory: " << error.what() << '\n';
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
