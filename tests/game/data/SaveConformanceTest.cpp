// The save file against the runtime's own binary formatter, both ways, run live through Mono:
// what the runtime writes we read, what we write the runtime reads, and for the same record
// both write the same bytes. Skipped when the build found no Mono.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/PlayerDataFormat.h"
#include "tests/game/data/SaveFixtures.h"

// POSIX leaves this declaration to the program; it hands our own environment on to the child.
extern char** environ;

namespace game {
namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    // Stays -1 when the program could not be started or was ended by a signal, so it cannot be
    // mistaken for an exit code of 0.
    int status = -1;
    std::string out;
};

// Runs a program with an argument vector (no shell) and collects its standard output.
ProcessRun Spawn(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The child has no use for the read end; its output goes through the copy placed on
    // STDOUT_FILENO.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    // posix_spawnp wants char* but does not change the text. The pointers stay valid because args
    // outlives the call, and the list must end in a null.
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    ProcessRun run;
    char buffer[4096];
    // End of file comes only when every write end is closed, which is why the parent closed its
    // own above. The output is drained before waitpid, since a child facing a full pipe would
    // block and never exit.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    // Checked only now so that both pipe ends are closed on this path too. After a failed start
    // there is no child to wait for.
    if (spawned != 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Scenario {
    const char* name;
    std::int32_t coins, lightning, thunder;
    bool guided, win;
    std::vector<std::pair<std::int32_t, bool>> steps;  // levels[key] = value, in order
};

// Makes GoogleTest show the scenario by name in its messages.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

std::vector<std::pair<std::int32_t, bool>> Ascending(int count) {
    std::vector<std::pair<std::int32_t, bool>> steps;
    for (int key = 0; key < count; ++key) steps.emplace_back(key, true);
    return steps;
}

// RepeatsAndFalse sets key 3 three times and ends with one entry for it, false, then adds 2 and 9
// out of numeric order. The lowest Int32 is spelled -2147483647 - 1 because 2147483648 does not
// fit an int before the minus applies.
const Scenario kScenarios[] = {
    {"Defaults", 0, 4, 4, false, false, {}},
    {"WonFirst", 30, 4, 3, true, false, {{0, true}, {1, true}}},
    {"Forty", 5000, 0, 0, true, true, Ascending(40)},
    {"RepeatsAndFalse", 1, 2, 3, false, true, {{3, true}, {3, true}, {3, false}, {2, true}, {9, false}}},
    {"Extremes", -2147483647 - 1, 2147483647, -1, true, false, {{-2147483647 - 1, true}, {2147483647, true}}},
    {"TwoHundred", 7, 7, 7, false, false, Ascending(200)},
};

// Replays the steps through Set in the order Write puts them on the command line, so repeated keys
// end with the last value.
PlayerData Expected(const Scenario& scenario) {
    PlayerData data;
    data.coins = scenario.coins;
    data.lightning = scenario.lightning;
    data.thunder = scenario.thunder;
    data.guided = scenario.guided;
    data.win = scenario.win;
    for (const auto& [key, value] : scenario.steps) data.levels.Set(key, value);
    return data;
}

class SaveConformance : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
#ifndef KELM_SAVECHECK
        GTEST_SKIP() << "no Mono found at configure time";
#else
        folder_ = fs::temp_directory_path() / ("kelm-conformance-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
#endif
    }
    void TearDown() override {
        // TearDown runs even after a skip, when folder_ was never set.
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // Only builds the argument list; Spawn runs it.
    std::vector<std::string> Write(const fs::path& file, bool untyped) const {
        const Scenario& s = GetParam();
        std::string steps;
        for (const auto& [key, value] : s.steps) {
            // A true value is the bare key and a false one gets "=0": {3, true}, {3, false}, {2,
            // true} becomes "3,3=0,2". With no steps a "-" holds the place.
            steps += (steps.empty() ? "" : ",") + std::to_string(key) + (value ? "" : "=0");
        }
        std::vector<std::string> args = {KELM_MONO,
                                         KELM_SAVECHECK,
                                         "write",
                                         file.string(),
                                         std::to_string(s.coins),
                                         std::to_string(s.lightning),
                                         std::to_string(s.thunder),
                                         s.guided ? "true" : "false",
                                         s.win ? "true" : "false",
                                         steps.empty() ? "-" : steps};
        // Goes last, so leaving it out does not shift the other arguments.
        if (untyped) args.push_back("untyped");
        return args;
    }

    fs::path folder_;
};

TEST_P(SaveConformance, WeReadWhatTheRuntimeWritesAndWriteTheSameBytes) {
#ifdef KELM_SAVECHECK
    const PlayerData expected = Expected(GetParam());
    for (const bool untyped : {false, true}) {
        const fs::path file = folder_ / (untyped ? "untyped.save" : "typed.save");
        // Stops here if the tool failed, before a file that may not exist is read.
        ASSERT_EQ(Spawn(Write(file, untyped)).status, 0);
        const auto bytes = testing::ReadBytes(file.string());
        std::string error;
        const auto loaded = PlayerDataFormat::Read(bytes, error);
        ASSERT_TRUE(loaded) << (untyped ? "untyped: " : "typed: ") << error;
        EXPECT_EQ(*loaded, expected) << (untyped ? "untyped" : "typed");
        if (!untyped) {
            // The library name is part of the stream, so the bytes can match only with the name
            // the runtime used.
            EXPECT_EQ(PlayerDataFormat::Write(expected, KELM_SAVE_LIBRARY_NAME), bytes);
        }
    }
#endif
}

TEST_P(SaveConformance, TheRuntimeReadsWhatWeWrite) {
#ifdef KELM_SAVECHECK
    const PlayerData expected = Expected(GetParam());
    const fs::path file = folder_ / "ours.save";
    {
        // The inner block closes the file at its end, so all bytes are written out before the
        // other process opens it.
        const auto bytes = PlayerDataFormat::Write(expected, KELM_SAVE_LIBRARY_NAME);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const ProcessRun run = Spawn({KELM_MONO, KELM_SAVECHECK, "read", file.string()});
    // Asserted before parsing, since after a failure the output may not be JSON and parse would
    // throw.
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(testing::FromRuntimeJson(nlohmann::json::parse(run.out)), expected) << run.out;
#endif
}

// Scenario names are used unchanged, so they must be distinct and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Scenarios, SaveConformance, ::testing::ValuesIn(kScenarios),
                         [](const auto& param) { return std::string{param.param.name}; });

}  // namespace
}  // namespace game
