/*
 * Turns window, app and controller events into two signals: one for an interruption and one for a
 * change between foreground and background. Live SDL events and window events from the timeline
 * player both end in Apply, so a replayed change takes the same path as a real one. Apply updates
 * the focus and visibility flags and compares the foreground state before and after.
 */
#include "engine/platform/AppLifecycle.h"

#include <SDL.h>

#include "engine/core/InputTimeline.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"

namespace engine {
// Both handlers capture this, so the object must stay alive at the same address for as long as the
// two services may call them.
AppLifecycle::AppLifecycle(World& world) {
    world.GetService<EventPump>().AddListener([this](const SDL_Event& event) { HandleSdlEvent(event); });
    world.GetService<TimelinePlayer>().AddHandler([this](const TimelineEvent& event) {
        if (event.kind == TimelineEvent::Kind::Window) Apply(event.window);
    });
}

void AppLifecycle::Apply(Change change) {
    const bool before = InForeground();
    switch (change) {
        case Change::FocusLost:
            focused_ = false;
            break;
        case Change::FocusGained:
            focused_ = true;
            break;
        case Change::Hidden:
            shown_ = false;
            break;
        case Change::Shown:
            shown_ = true;
            break;
        // Touches neither flag, yet counts as an interruption below, even while the app is in the
        // background.
        case Change::PadRemoved:
            break;
    }
    const bool after = InForeground();
    // A second loss while away (the focus, then the window) is no new interruption.
    if (change == Change::PadRemoved || (before && !after)) onInterrupted.Invoke();
    // Runs after onInterrupted, so on leaving the foreground listeners hear of the interruption
    // first. Repeated events, such as a second FocusGained, change nothing and stay silent.
    if (before != after) onForegroundChanged.Invoke(after);
}

void AppLifecycle::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Apply(Change::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Apply(Change::FocusGained);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    Apply(Change::Hidden);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    Apply(Change::Shown);
                    break;
                default:
                    break;
            }
            break;
        // A phone's app going behind another, and coming back.
        case SDL_APP_WILLENTERBACKGROUND:
            Apply(Change::Hidden);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Apply(Change::Shown);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Apply(Change::PadRemoved);
            break;
        default:
            break;
    }
}

}  // namespace engine
