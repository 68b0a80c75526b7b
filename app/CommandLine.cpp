/*
 * Turns argv into an Options that later code can use without checking number formats again. Each
 * option is bound to a field, and its validator sees the raw text while the parser runs, before
 * the value is converted. Rules between options are declared on the parser too. What needs more
 * than one value from a text, or a look at its ending, is checked after parsing, and failures of
 * either stage leave as UsageError.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

namespace app {
namespace {

// CLI11's own checks let "nan" through and clamp or wrap integers that do not fit, so every
// number is read here from its text: finite, whole where it counts, and within its bounds.
std::string Bounds(double min, double max) {
    // Default stream formatting keeps six significant digits, so the bounds 1e-4 and 1e6 read
    // "from 0.0001 to 1e+06".
    std::ostringstream text;
    text << "from " << min << " to " << max;
    return text.str();
}

CLI::Validator Decimal(double min, double max) {
    return CLI::Validator(
        [min, max](const std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // The end pointer must reach the end of the text, so "2s" fails although strtod reads
            // 2 from it. An empty text would pass that test, hence its own check; an overflow
            // comes back infinite and fails isfinite.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < min ||
                value > max) {
                return "expected a number " + Bounds(min, max) + ", got \"" + text + "\"";
            }
            return {};
        },
        "NUMBER " + Bounds(min, max));
}

template <typename Integer>
CLI::Validator Whole(Integer min, Integer max) {
    // Built once and captured by value, because the validator outlives this call.
    const std::string bounds = "from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, bounds](const std::string& text) -> std::string {
            Integer value{};
            // Unlike strtod, from_chars takes no leading space or plus sign, and no minus for an
            // unsigned type. A number too big for Integer gives an error instead of wrapping, so a
            // seed of -1 is refused.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
                value > max) {
                return "expected a whole number " + bounds + ", got \"" + text + "\"";
            }
            // An empty string tells CLI11 that the value is accepted.
            return {};
        },
        "INTEGER " + bounds);
}

// Bounds that no real run comes near: a million seconds is eleven days of play.
constexpr double kMaxSeconds = 1e6;
constexpr long kMaxFrames = 100'000'000;
constexpr int kMaxLevel = 9999;

}  // namespace

Options ParseCommandLine(int argc, char** argv) {
    Options options;
    CLI::App cli{"kelm: a storm-forged hero, a hammer and two lightning skills"};
    cli.add_flag("--headless", options.headless, "no window and no audio device; fixed time step");
    cli.add_option("--data-dir", options.dataDir, "folder for the save file");
    cli.add_option("--assets", options.assetsDir, "content folder to play (default: the shipped assets)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", options.seed, "seed of the random generator")
        ->check(Whole<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    cli.add_option("--scene", options.scene, "start directly in this scene");
    // Only the range is checked here; whether the level exists is found out when MakeWorld selects
    // it.
    auto* level = cli.add_option("--level", options.level,
                                 "0-based level to select (default: the one a launch would start)")
                      ->check(Whole(0, kMaxLevel));
    auto* frames =
        cli.add_option("--frames", options.frames, "stop after N frames")->check(Whole(1L, kMaxFrames));
    auto* seconds =
        cli.add_option("--seconds", options.seconds,
                       "stop after S seconds of the run (game time, which a pause stops, may be less)")
            ->check(Decimal(1e-4, kMaxSeconds));
    frames->excludes(seconds);
    cli.add_option("--fixed-dt", options.fixedDt, "headless time step in seconds")->check(Decimal(1e-4, 1.0));
    cli.add_option("--input", options.inputFile, "JSON timeline of device events")->check(CLI::ExistingFile);
    cli.add_option("--screenshot", options.screenshot, "write the last frame to this PNG file");
    std::string size;
    cli.add_option("--size", size, "render size WxH");
    cli.add_option("--report", options.report,
                   "write a JSON report at exit to FILE, or - for standard output");
    bool online = false;
    bool offline = false;
    auto* onlineFlag = cli.add_flag("--online", online, "report network reachability as present");
    auto* offlineFlag = cli.add_flag("--offline", offline, "report network reachability as absent");
    onlineFlag->excludes(offlineFlag);
    cli.add_flag("--bot", options.bot, "a player program plays through the game's controls");
    cli.add_flag("--until-outcome", options.untilOutcome,
                 "stop once the battle's outcome is settled: at a win, or when the shop follows a loss");
    // MakeWorld reads the level only when a scene is named, so a level alone would be silently
    // ignored.
    level->needs(cli.get_option("--scene"));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first or --help would end as
        // a usage error.
        std::cout << cli.help();
        std::exit(0);
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (!size.empty()) {
        int w = 0;
        int h = 0;
        char x = 0;
        std::string rest;
        std::istringstream in(size);
        // The last read must fail: "1280x720" leaves nothing after the height, while "1280x720p"
        // leaves "p" and is refused.
        if (!(in >> w >> x >> h) || x != 'x' || (in >> rest) || w < 16 || h < 16 || w > 8192 || h > 8192) {
            throw UsageError("--size: expected WxH, such as 1280x720, got \"" + size + "\"");
        }
        options.width = w;
        options.height = h;
    }
    // Tested before the ending is cut out, since size() - 4 would wrap around for a shorter name.
    // Five characters also rule out a bare ".png".
    if (!options.screenshot.empty() && options.screenshot.size() < 5) {
        throw UsageError("--screenshot: expected a file name ending in .png");
    }
    if (!options.screenshot.empty() && options.screenshot.substr(options.screenshot.size() - 4) != ".png") {
        throw UsageError("--screenshot: expected a file name ending in .png, got \"" + options.screenshot +
                         "\"");
    }
    // With neither flag the optional stays empty, which is distinct from offline.
    if (online) options.online = true;
    if (offline) options.online = false;
    return options;
}

}  // namespace app
