#pragma once

#include <optional>
#include <string>

namespace app {

// What the command line asked for. See CommandLine.h for the options and their checks.
struct Options {
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;  // empty: the shipped assets
    std::uint64_t seed = 1;
    std::string scene;              // empty: play from the first scene
    std::optional<int> level;       // 0-based, with scene
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // or this much game time
    double fixedDt = 1.0 / 60.0;    // headless step, seconds
    std::string inputFile;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    std::string report;          // file, or "-" for standard output
    std::optional<bool> online;  // --online / --offline
    bool bot = false;            // a player program plays
    bool untilOutcome = false;   // stop once the first battle's outcome is settled
};

}  // namespace app
