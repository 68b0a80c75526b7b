// The browser's frame loop. Compiled everywhere so that every build checks it, but only the web
// build has a body: the browser calls each frame, so the loop's state lives on the heap and the
// call that starts it never returns to its caller.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Loop.h"
#include "app/bot/BotScenes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiSystem.h"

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

// Tells the page which scene is on screen.
EM_JS(void, KelmScene, (const char* name), {
    if (Module.kelmScene) Module.kelmScene(UTF8ToString(name));
});

struct WebRun {
    WebRun(std::unique_ptr<engine::World> w, const Options& o)
        : options(o), world(std::move(w)), control(options) {}
    Options options;
    std::unique_ptr<engine::World> world;
    LoopControl control;
    double last = 0.0;
    bool drawn = false;
    std::string scene;
    // The last frames' own times in milliseconds: the step and the drawing's commands (the
    // browser draws them afterwards, elsewhere).
    std::vector<double> tickMs;
    std::vector<double> drawMs;
};

constexpr std::size_t kTimedFrames = 120;

void Keep(std::vector<double>& times, double value) {
    if (times.size() >= kTimedFrames) times.erase(times.begin());
    times.push_back(value);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

WebRun* current = nullptr;

// A pixel of the game's view as a CSS pixel of the page, where a finger would touch it.
nlohmann::json PagePoint(const engine::Window& window, engine::Vec2 pixel) {
    const engine::Vec4 view = window.View();
    const engine::Vec2 drawable = window.DrawableSize();
    const engine::Vec2 page(static_cast<float>(KelmStageWidth()), static_cast<float>(KelmStageHeight()));
    const engine::Vec2 point = (pixel + engine::Vec2(view.x, view.y)) / drawable * page;
    return {{"x", point.x}, {"y", point.y}};
}

// What a person sees, for the page's own test and other tools: the scene, the buttons that take
// a tap (by label, where they are on the page), the hero and the standing enemies on the page,
// and the run's report sections. Read only; the page asks for it as JSON text.
std::string Look(const WebRun& run) {
    engine::World& world = *run.world;
    nlohmann::json look;
    look["frameMs"] = {{"step", Median(run.tickMs)}, {"draw", Median(run.drawMs)}};
    look["scene"] = world.CurrentScene();
    auto& window = world.GetService<engine::Window>();
    nlohmann::json buttons = nlohmann::json::array();
    for (const BotScenes::SeenButton& button : BotScenes(world).VisibleButtons()) {
        nlohmann::json entry = PagePoint(window, button.centre);
        entry["label"] = button.label;
        buttons.push_back(std::move(entry));
    }
    look["buttons"] = std::move(buttons);
    // The on-screen stick and buttons, by name, with the control each one drives.
    nlohmann::json controls = nlohmann::json::array();
    for (const engine::UiSystem::Node& node : world.GetService<engine::UiSystem>().Nodes()) {
        const auto* button = node.object->GetComponent<engine::OnScreenButton>();
        const auto* stick = node.object->GetComponent<engine::OnScreenStick>();
        if ((button == nullptr && stick == nullptr) || !node.object->ActiveInHierarchy()) continue;
        const engine::UiBox screen = node.canvas->CanvasToScreen(node.rect);
        nlohmann::json entry = PagePoint(window, screen.min + screen.size * 0.5f);
        entry["name"] = node.object->Name();
        entry["control"] = button != nullptr ? button->controlPath : stick->controlPath;
        controls.push_back(std::move(entry));
    }
    look["controls"] = std::move(controls);
    const engine::Camera* camera = world.GetService<engine::Renderer>().MainCamera();
    const engine::Vec4 view = window.View();
    const engine::Vec2 viewSize(view.z, view.w);
    auto onPage = [&](engine::SceneObject& object) -> nlohmann::json {
        if (camera == nullptr) return nullptr;
        const engine::Vec3 point = camera->WorldToScreenPoint(object.GetTransform().Position(), viewSize);
        if (point.z <= 0.0f) return nullptr;
        return PagePoint(window, engine::Vec2(point.x, point.y));
    };
    engine::SceneObject* hero = world.FindWithTag("Player");
    look["hero"] = hero != nullptr ? onPage(*hero) : nlohmann::json();
    nlohmann::json enemies = nlohmann::json::array();
    for (engine::SceneObject* enemy : world.FindAllWithTag("Enemy")) {
        if (!enemy->IsAlive()) continue;
        nlohmann::json point = onPage(*enemy);
        if (!point.is_null()) enemies.push_back(std::move(point));
    }
    look["enemies"] = std::move(enemies);
    nlohmann::json report = nlohmann::json::object();
    world.GetService<engine::Report>().Fill(report);
    look["report"] = std::move(report);
    return look.dump();
}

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
        const double ticked = emscripten_get_now();
        if (world.CurrentScene() != run.scene) {
            run.scene = world.CurrentScene();
            KelmScene(run.scene.c_str());
        }
        run.control.RecordFrame((ticked / 1000.0 - now) * 1e6);
        Keep(run.tickMs, ticked - now * 1000.0);
        if (window.CanDraw()) {
            auto& renderer = world.GetService<engine::Renderer>();
            world.Render();
            renderer.FinishFrame();
            window.Present();
            Keep(run.drawMs, emscripten_get_now() - ticked);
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
    current = run;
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

// For measuring a crowded battle: adds `count` enemies of the game's own templates (four grunts
// to every rider) on rings 8 to 20 m around the hero, facing him. Returns how many it added, or
// -1 without a hero or the templates. Between frames only, as the page calls it.
extern "C" EMSCRIPTEN_KEEPALIVE int kelm_crowd(int count) {
    if (app::current == nullptr) return -1;
    engine::World& world = *app::current->world;
    engine::SceneObject* hero = world.FindWithTag("Player");
    if (hero == nullptr) return -1;
    const engine::Vec3 centre = hero->GetTransform().Position();
    try {
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;  // the golden angle: an even spread
            const float radius = 8.0f + 12.0f * static_cast<float>(i % 7) / 6.0f;
            const engine::Vec3 offset(radius * std::sin(angle), 0.0f, radius * std::cos(angle));
            const char* kind = i % 5 == 4 ? "Cavalry" : "Grunt";
            world.Instantiate(world.Templates().Get(kind), centre + offset, engine::LookRotation(-offset));
        }
    } catch (const std::exception& error) {
        std::cerr << "kelm: cannot add enemies: " << error.what() << '\n';
        return -1;
    }
    return count;
}

// The page's view of the game (see Look); the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelm_look() {
    static std::string text;
    text = app::current != nullptr ? app::Look(*app::current) : std::string("{}");
    return text.c_str();
}

#endif
