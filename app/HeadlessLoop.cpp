#include <chrono>
#include <memory>

#include "app/Loop.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "game/battle/GameControl.h"

namespace app {

bool LoopControl::Finished(const engine::World& world) const {
    const auto& time = world.GetTime();
    if (options_.frames && time.frameCount >= *options_.frames) return true;
    // The unscaled clock, so that a run the game pauses still ends; a small tolerance: 120 steps
    // of 1/60 s must count as 2 s.
    if (options_.seconds && time.realTime >= *options_.seconds - 1e-9) return true;
    if (options_.untilOutcome) {
        // A win stands; a loss is final once the shop opens (no revival was taken). A last level
        // won goes on to the cut scene, so the win's frame is where the battle is still there.
        const game::GameControl* control = game::GameControl::Instance();
        if (control != nullptr) {
            for (const game::GameControl::EndCall& end : control->ends) {
                if (end.what == "WinTheGame" || end.what == "ShowShopUI") return true;
            }
        }
    }
    return false;
}

int RunHeadless(engine::World& world, const Options& options, LoopControl& control) {
    using Clock = std::chrono::steady_clock;
    // No sound device: every player call goes to the recording backend, whose log the report shows.
    world.GetService<engine::Audio>();

    engine::Renderer* renderer = nullptr;
    if (!options.screenshot.empty()) {
        // A hidden window on SDL's offscreen driver gives the GL context; no display is needed.
        engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.offscreen = true;
        settings.vsync = false;
        settings.resizable = false;
        engine::ProgramCache::SetFolder(engine::PersistentDataPath() / "shaders");
        world.GetService<engine::Window>().Open(settings);
        renderer = &world.GetService<engine::Renderer>();
        renderer->SetOffscreenTarget(options.width, options.height);
    }
    // The picture is the whole --size, whatever the window's letterbox would make of it.
    world.GetService<engine::Draw2D>().SetScreenSize(
        engine::Vec2(static_cast<float>(options.width), static_cast<float>(options.height)));

    const double dt = options.fixedDt;
    // With no limit a headless run would never end: one frame is the default.
    const bool unlimited = !options.frames && !options.seconds;
    const auto& pump = world.GetService<engine::EventPump>();
    do {
        const auto start = Clock::now();
        world.Tick(dt);
        control.RecordFrame(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    } while (!unlimited && !control.Finished(world) && !pump.QuitRequested());

    if (renderer != nullptr) {
        // Only the last frame is drawn; a run that ends on a scene switch draws the next one,
        // once the scene has started.
        if (!world.Render()) {
            world.Tick(dt);
            world.Render();
        }
        renderer->FinishFrame();
        engine::Screenshot::WritePng(options.screenshot, renderer->ReadPixels());
    }
    return 0;
}

}  // namespace app
