// The browser's frame loop. Compiled everywhere so that every build checks it, but only the web
// build has a body: the browser calls each frame, so the loop's state lives on the heap and the
// call that starts it never returns to its caller.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/Loop.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace app {
namespace {

// The size, in CSS pixels, of the box the page keeps for the game: the screen less its safe area.
// The canvas follows it, so resizes and orientation changes reach the game as window events.
EM_JS(int, KelmStageWidth, (), { return Module.kelmStage ? Module.kelmStage().width : 0; });
EM_JS(int, KelmStageHeight, (), { return Module.kelmStage ? Module.kelmStage().height : 0; });
// Tells the page the game drew its first frame: it hides the loading bar then.
EM_JS(void, KelmFirstFrame, (), {
    if (Module.kelmFirstFrame) Module.kelmFirstFrame();
});

struct WebRun {
    WebRun(std::unique_ptr<engine::World> w, const Options& o) : options(o), world(std::move(w)), control(options) {}
    Options options;
    std::unique_ptr<engine::World> world;
    LoopControl control;
    double last = 0.0;
    bool drawn = false;
};

void FollowStage() {
    const int width = KelmStageWidth();
    const int height = KelmStageHeight();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (width <= 0 || height <= 0 || window == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // SDL sizes the canvas's pixels by the screen's density and tells the game's window.
    if (w != width || h != height) SDL_SetWindowSize(window, width, height);
}

void Frame(void* argument) {
    auto& run = *static_cast<WebRun*>(argument);
    engine::World& world = *run.world;
    // Frame times are clamped so that the first frame after a hidden tab is not that long.
    constexpr double kLongestFrame = 0.1;  // seconds
    try {
        auto& window = world.GetService<engine::Window>();
        FollowStage();
        const double now = emscripten_get_now() / 1000.0;
        const double dt = std::clamp(now - run.last, 0.0, kLongestFrame);
        run.last = now;
        world.Tick(static_cast<float>(dt));
        run.control.RecordFrame((emscripten_get_now() / 1000.0 - now) * 1e6);
        if (window.CanDraw()) {
            auto& renderer = world.GetService<engine::Renderer>();
            world.Render();
            renderer.FinishFrame();
            window.Present();
            if (!run.drawn) {
                run.drawn = true;
                KelmFirstFrame();
            }
        }
        if (run.control.Finished(world) || world.GetService<engine::EventPump>().QuitRequested())
            emscripten_cancel_main_loop();
    } catch (const std::exception& error) {
        std::cerr << "kelm: " << error.what() << '\n';
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int RunInBrowser(std::unique_ptr<engine::World> world, const Options& options) {
    auto* run = new WebRun(std::move(world), options);  // lives as long as the page
    engine::World& w = *run->world;
    engine::WindowSettings settings;
    settings.title = "kelm";
    // The page sizes the canvas; SDL's own following of the browser window would fill it whole.
    settings.resizable = false;
    settings.width = std::max(1, KelmStageWidth());
    settings.height = std::max(1, KelmStageHeight());
    if (KelmStageWidth() <= 0) {
        settings.width = options.width;
        settings.height = options.height;
    }
    w.GetService<engine::Window>().Open(settings);
    w.GetService<engine::Audio>().OpenDevice();
    run->last = emscripten_get_now() / 1000.0;
    // 0: at the browser's display rate; true: this call ends here, with the page running the loop.
    emscripten_set_main_loop_arg(Frame, run, 0, true);
    return 0;
}

}  // namespace app

#endif
