#include "app/App.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Loop.h"
#include "app/ReplayHash.h"
#include "app/SceneLog.h"
#include "app/SceneSwitchMemory.h"
#include "app/bot/BotPlayer.h"
#include "app/sandbox/Sandbox.h"
#include "engine/audio/ClipFolder.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/InputTimeline.h"
#include "engine/core/Report.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/InstallFolder.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Settings.h"
#include "engine/render/OffscreenDriver.h"
#include "game/content/GameSetup.h"
#include "game/player/PlayerBindings.h"

namespace app {
namespace {

// The shipped levels' navigation meshes: installed beside the content, or where the build baked
// them (none in the web page, whose build bakes none).
std::filesystem::path ShippedNavMeshes(const std::filesystem::path& installed) {
    if (!installed.empty()) return installed / "navmesh";
#ifdef KELM_NAVMESH_DIR
    return KELM_NAVMESH_DIR;
#else
    return {};
#endif
}

// Marks a failure for exit status 2. It derives from std::runtime_error, so Run's handler for it
// has to stand before the one for std::exception, which would otherwise take it and return 1.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void WriteReport(engine::World& world, const Options& options, const LoopControl& control,
                 double wallSeconds) {
    nlohmann::json report = nlohmann::json::object();
    report["scene"] = world.CurrentScene();
    report["frames"] = world.GetTime().frameCount;
    // Rounded to the microsecond: 120 steps of 1/60 s read as 2, not 2.0000000000000013.
    report["gameTime"] = std::round(world.GetTime().gameTime * 1e6) / 1e6;
    report["wallSeconds"] = wallSeconds;
    world.GetService<engine::Report>().Fill(report);
    report["replayHash"] = ReplayHash(report);
    // The player left through the game's own prompt, or closed the window.
    if (world.GetService<engine::EventPump>().QuitRequested()) report["quitRequested"] = true;
    nlohmann::json& stats = report["stats"];
    if (!stats.is_object()) stats = nlohmann::json::object();
    stats["objects"] = world.ObjectCount();
    // Within half a percent of the exact figures (engine::TimingSummary), to the nanosecond the
    // clock gives.
    const auto micros = [&](double fraction) {
        return std::round(control.FrameMicros().Percentile(fraction) * 1e3) / 1e3;
    };
    stats["frameMicros"] = {{"median", micros(0.5)}, {"p99", micros(0.99)}};
    const std::string text = report.dump(2);
    if (options.report == "-") {
        std::cout << text << '\n';
        return;
    }
    std::ofstream out(options.report, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text << '\n'))
        throw std::runtime_error("cannot write the report to " + options.report);
}

}  // namespace

std::unique_ptr<engine::World> MakeWorld(const Options& options) {
    // An installed game reads the content installed beside it; --assets names another.
    const std::filesystem::path installed = engine::InstalledDataFolder();
    if (!installed.empty()) {
        engine::SetAssetRoot(installed / "assets");
        engine::SetDefaultClipFolder(installed / "sounds");
    }
    if (!options.assetsDir.empty()) engine::SetAssetRoot(options.assetsDir);
    if (!options.dataDir.empty()) {
        try {
            engine::SetPersistentDataPath(options.dataDir);
        } catch (const std::runtime_error& error) {
            throw BadInput(error.what());
        }
    }
    // Levels baked once start from their meshes on disk from then on; the shipped levels'
    // meshes come with the game.
    engine::NavBakeCache::SetDefaultFolders(engine::PersistentDataPath() / "navmesh",
                                            ShippedNavMeshes(installed));
    engine::NetworkReachability::SetOverride(options.online);
    try {
        // A malformed settings file is bad input, found before anything runs.
        engine::Settings::Current();
    } catch (const std::runtime_error& error) {
        throw BadInput(error.what());
    }
    // The player's controls: a broken file is said here and the defaults play.
    game::PlayerBindings::Current();
#ifdef __EMSCRIPTEN__
    // The browser gives no thread without cross-origin isolation: loads prepare in the frame.
    engine::SetThreadsAvailable(false);
#endif
    // On the heap: the web page's loop takes it over and outlives this call.
    auto owned = std::make_unique<engine::World>(options.seed);
    engine::World& world = *owned;
    // The timeline steps before every device so scripted events land in the frame they are due.
    auto& timeline = world.GetService<engine::TimelinePlayer>();
    if (!options.inputFile.empty()) {
        try {
            timeline.SetEvents(engine::ParseTimeline(options.inputFile));
        } catch (const std::runtime_error& error) {
            throw BadInput(error.what());
        }
    }

    RegisterSandboxScenes(world);
    game::Setup setup{options.headless, options.online};
    try {
        game::RegisterGame(world, setup);
    } catch (const engine::ContentError& error) {
        // A content folder (the shipped one, or one given with --assets) the game cannot play.
        throw BadInput(error.what());
    }
    if (!options.scene.empty() && world.Scenes().Find(options.scene) == nullptr) {
        throw BadInput("unknown scene \"" + options.scene + "\"");
    }

    // A fixed step counts frames: loads must end in the same frame on every machine.
    world.SetWaitForPreparation(options.headless);
    world.GetService<SceneLog>();
    world.GetService<SceneSwitchMemory>();
    try {
        world.LoadNow(game::FirstScene());
        if (!options.scene.empty()) {
            if (options.level) {
                try {
                    game::SelectLevel(world, *options.level);
                } catch (const std::invalid_argument& error) {
                    // A level the catalogue does not have.
                    throw BadInput(error.what());
                }
            } else {
                game::SelectLaunchLevel(world);
            }
            world.LoadNow(options.scene);
        }
    } catch (const engine::ContentError& error) {
        throw BadInput(error.what());
    }

    // After the devices, so that its controls land in the frame's input phase.
    if (options.bot) world.GetService<BotPlayer>();
    return owned;
}

int Run(const Options& options, std::unique_ptr<engine::World>* keep) {
    const auto wallStart = std::chrono::steady_clock::now();
    // A headless picture is drawn offscreen: the GL driver loads while the content does.
    if (options.headless && !options.screenshot.empty()) engine::OffscreenDriver::StartLoading();
    try {
        std::unique_ptr<engine::World> owned = MakeWorld(options);
        engine::World& world = *owned;
#ifdef __EMSCRIPTEN__
        if (!options.headless) return RunInBrowser(std::move(owned), options);
#endif
        LoopControl control(options);
        const int status =
            options.headless ? RunHeadless(world, options, control) : RunWindowed(world, options, control);
        if (!options.report.empty()) {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            WriteReport(world, options, control, wall);
        }
        if (keep != nullptr && options.headless) *keep = std::move(owned);
        return status;
    } catch (const BadInput& error) {
        std::cerr << "kelm: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "kelm: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace app
