/*
 * Owns an SDL window with its OpenGL ES 3 context and works out which part of the drawable the
 * game may use. Open creates the window, then the context, and finishes with UpdateSizes; Close
 * undoes this in reverse and also cleans up when Open fails halfway. SDL events arrive through the
 * listener set up in the constructor, and HandleEvent turns them into the minimised flag,
 * full-screen switches or another UpdateSizes. That method is where the drawable and view sizes
 * are set and passed on to Draw2D.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GlContext.h"
#include "engine/render/OffscreenDriver.h"

namespace engine {
namespace {

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

}  // namespace

Window::Window(World& world) : world_(world) {
    world.GetService<EventPump>().AddListener([this](const SDL_Event& event) { HandleEvent(event); });
}

Window::~Window() {
    Close();
}

void Window::Open(const WindowSettings& settings) {
    if (IsOpen()) throw std::logic_error("Window::Open: the window is already open");
    if (settings.width < 1 || settings.height < 1) {
        throw std::invalid_argument("Window::Open: size " + std::to_string(settings.width) + " x " +
                                    std::to_string(settings.height));
    }
    // Stored only after the checks, so a call rejected by them leaves the earlier settings as they
    // were.
    settings_ = settings;
    OffscreenDriver::WaitLoaded();  // SDL would load the driver a second time beside it
    const DriverAllocations driver;
    // SDL picks its video driver during initialisation, so the hint has to come first.
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // With no display SDL falls back to a driver that shows nothing; a player would face a game
    // running where nobody can see it. Only a run that asked for such a driver gets one.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible =
        chosen != nullptr && (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0);
    // With SDL_VIDEODRIVER unset, a fallback to "dummy" throws; with it set to "dummy", the same
    // driver is accepted.
    if (!settings.offscreen && invisible && (asked == nullptr || std::strcmp(asked, chosen) != 0)) {
        throw std::runtime_error("no display to open a window on (try --headless, or set DISPLAY)");
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // a silhouette is drawn once per pixel
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen && !settings.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (window == nullptr) {
        // Copied before Close, whose SDL calls could replace the error text.
        const std::string reason = SDL_GetError();
        Close();
        throw std::runtime_error("cannot open a window: " + reason);
    }
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        const std::string reason = SDL_GetError();
        Close();
        throw std::runtime_error("cannot make an OpenGL ES 3 context: " + reason);
    }
    context_ = context;
    SDL_GL_MakeCurrent(window, context);
    GlContext::Begin();
    // Not every driver can sync (offscreen cannot); a failure only means frames are not paced.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    fullscreen_ = settings.fullscreen && !settings.offscreen;
    minimised_ = false;
    // Needs window_ and settings_ in place; it gives Draw2D a size before the first resize event.
    UpdateSizes();
}

void Window::Close() {
    // The context goes before the window it was made for. The null checks let this run on a
    // half-opened window, or a second time from the destructor.
    if (context_ != nullptr) {
        GlContext::End();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(AsWindow(window_));
        window_ = nullptr;
    }
    // The video system stays up for the rest of the process: shutting it down unloads the GL
    // driver, which costs the next window a reload and leaves the driver's caches unreachable.
    minimised_ = false;
}

void Window::SetFullscreen(bool fullscreen) {
    if (!IsOpen() || settings_.offscreen || fullscreen == fullscreen_) return;
    // The flag changes only when SDL accepts the switch, so after a refusal it still matches the
    // window and the next call tries again.
    if (SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    }
    UpdateSizes();
}

Vec2 Window::WindowToView(const Vec2& windowPoint) const {
    if (!IsOpen()) return windowPoint;
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    // Scales window points to drawable pixels, then moves the origin to the view's corner. In a
    // 1280 x 720 window with a 2560 x 1440 drawable, (100, 50) becomes (200, 100), as that shape
    // has no bars. Points on the left or top bar come out negative.
    const Vec2 scale(w > 0 ? drawable_.x / static_cast<float>(w) : 1.0f,
                     h > 0 ? drawable_.y / static_cast<float>(h) : 1.0f);
    return windowPoint * scale - Vec2(view_.x, view_.y);
}

void Window::Present() {
    if (CanDraw()) SDL_GL_SwapWindow(AsWindow(window_));
}

void Window::HandleEvent(const SDL_Event& event) {
    if (!IsOpen()) return;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(AsWindow(window_))) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                // An offscreen window is hidden from the start and draws all the same.
                minimised_ = !settings_.offscreen;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                UpdateSizes();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateSizes();
                break;
            default:
                break;
        }
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        // Key repeats are filtered out above, so holding the keys down switches once.
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
            SetFullscreen(!fullscreen_);
    }
}

void Window::UpdateSizes() {
    if (!IsOpen()) return;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
    // At least one pixel each way, so the aspect division below never divides by zero.
    w = std::max(w, 1);
    h = std::max(h, 1);
    drawable_ = Vec2(static_cast<float>(w), static_cast<float>(h));
    const float aspect = drawable_.x / drawable_.y;
    Vec2 size = drawable_;
    // Too wide loses width, too tall loses height. With the default limits, 3000 x 1000 (aspect 3)
    // gives a 2400 x 1000 view, and 1000 x 1000 (aspect 1) gives 1000 x 750.
    if (aspect > settings_.maxAspect) size.x = std::round(drawable_.y * settings_.maxAspect);
    if (aspect < settings_.minAspect) size.y = std::round(drawable_.x / settings_.minAspect);
    // Rounding can reach 0 on a tiny drawable: width 1 with a minAspect of 3 gives a height of 0.
    size = glm::max(size, Vec2(1.0f));
    // Rounding the origin down keeps the view on whole pixels; 5 spare pixels split into 2 before
    // it and 3 after.
    view_ = Vec4(std::floor((drawable_.x - size.x) * 0.5f), std::floor((drawable_.y - size.y) * 0.5f), size.x,
                 size.y);
    world_.GetService<Draw2D>().SetScreenSize(size);
}

}  // namespace engine
