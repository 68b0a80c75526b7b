#pragma once

#include <string>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

class World;

struct WindowSettings {
    std::string title = "kelm";
    int width = 1280;  // pixels, >= 1
    int height = 720;  // pixels, >= 1
    bool resizable = true;
    bool fullscreen = false;  // borderless, at the desktop's size
    bool vsync = true;
    // No display: SDL's offscreen driver and a hidden window (screenshots, render tests, CI).
    bool offscreen = false;
    // The game's aspect range (width / height). A drawable outside it is letterboxed: the
    // game's view keeps the nearest allowed aspect, centred, with black bars around it.
    float minAspect = 4.0f / 3.0f;
    float maxAspect = 2.4f;
};

// The game's one window and its OpenGL ES 3 context. Listens to engine/platform's EventPump (the
// one use of another module here) for resizes,
// minimising, and F11 / Alt+Enter (full screen on and off). The renderer draws into it while it
// is open and not minimised; the window keeps Draw2D's screen size equal to its view.
class Window : public Service {
public:
    explicit Window(World& world);
    ~Window() override;

    // Opens the window and makes its context current. Throws std::runtime_error with SDL's
    // reason when there is no video device or no GLES 3 context; throws std::logic_error when
    // already open.
    void Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    bool IsOffscreen() const { return settings_.offscreen; }

    bool Minimised() const { return minimised_; }
    // False while minimised or closed: nothing to draw into.
    bool CanDraw() const { return IsOpen() && !minimised_; }

    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);

    // The whole drawable in pixels.
    Vec2 DrawableSize() const { return drawable_; }
    // The game's letterboxed view inside the drawable: x, y from the top-left, width, height.
    Vec4 View() const { return view_; }

    // A point in SDL's window coordinates (mouse and touch events; points, not pixels on a
    // high-density screen) as pixels of the game's view, the space Draw2D draws in.
    Vec2 WindowToView(const Vec2& windowPoint) const;

    // Shows the frame drawn into the default framebuffer.
    void Present();

    // Feeds one SDL event (the EventPump does this); public for tests.
    void HandleEvent(const SDL_Event& event);

private:
    void UpdateSizes();

    World& world_;
    WindowSettings settings_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool minimised_ = false;
    bool fullscreen_ = false;
    Vec2 drawable_{0.0f, 0.0f};
    Vec4 view_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
