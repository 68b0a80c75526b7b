#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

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

namespace app {

// Real frame times, clamped so that a frame after the window was hidden for a while is not that
// long; drawing stops while the window is minimised.
int RunWindowed(engine::World& world, const Options& options, LoopControl& control) {
    using Clock = std::chrono::steady_clock;
    constexpr float kLongestFrame = 0.1f;  // seconds

    engine::WindowSettings settings;
    settings.title = "kelm";
    settings.width = options.width;
    settings.height = options.height;
    auto& window = world.GetService<engine::Window>();
    engine::ProgramCache::SetFolder(engine::PersistentDataPath() / "shaders");
    try {
        window.Open(settings);
    } catch (const std::runtime_error& error) {
        // A run that only wants its picture needs no display: draw on the offscreen driver.
        if (options.screenshot.empty()) throw;
        std::cerr << "kelm: " << error.what() << "; drawing offscreen\n";
        settings.offscreen = true;
        settings.vsync = false;
        window.Open(settings);
    }
    auto& renderer = world.GetService<engine::Renderer>();
    auto& pump = world.GetService<engine::EventPump>();
    world.GetService<engine::Audio>().OpenDevice();

    auto last = Clock::now();
    while (!control.Finished(world) && !pump.QuitRequested()) {
        const auto start = Clock::now();
        const float dt = std::min(std::chrono::duration<float>(start - last).count(), kLongestFrame);
        last = start;
        world.Tick(dt);
        control.RecordFrame(std::chrono::duration<double, std::micro>(Clock::now() - start).count());

        const bool shoot = !options.screenshot.empty() && control.Finished(world);
        if (shoot) {
            // The last frame is drawn offscreen at --size, whatever the window's size is now.
            renderer.SetOffscreenTarget(options.width, options.height);
            world.GetService<engine::Draw2D>().SetScreenSize(
                engine::Vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
            // A run that ends on a scene switch draws the next frame, once the scene has started.
            if (!world.Render()) {
                world.Tick(dt);
                world.Render();
            }
            renderer.FinishFrame();
            engine::Screenshot::WritePng(options.screenshot, renderer.ReadPixels());
        } else if (window.CanDraw() && world.Render()) {
            // Right after a scene switch nothing is drawn, and the window keeps its last picture.
            renderer.FinishFrame();
            window.Present();
        }
        // Vsync paces the loop where the driver has it; this keeps it near 60 Hz where it has not,
        // and idles while minimised.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(window.CanDraw() ? 15 : 50));
    }
    return 0;
}

}  // namespace app
