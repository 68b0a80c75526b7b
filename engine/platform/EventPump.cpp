/*
 * Drains SDL's queue completely on each pump, remembering a quit request for good and still
 * passing that event on to the listeners.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

namespace engine {

void EventPump::Step(FramePhase phase) {
    if (phase == FramePhase::Input) Pump();
}

void EventPump::Pump() {
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) quit_ = true;
        for (auto& listener : listeners_) listener(event);
    }
}

}  // namespace engine
