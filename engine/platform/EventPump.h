#pragma once

#include <functional>
#include <vector>

#include "engine/core/Service.h"

union SDL_Event;

namespace engine {

class World;

// Polls SDL's event queue once per frame, at the start of the input phase, and hands every
// event to the listeners in order of registration (the window, the input devices, the UI).
// Does nothing while SDL has no video or game-controller subsystem running (headless runs).
class EventPump : public Service {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    explicit EventPump(World&) {}

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Set when the user closed the window, the system asked the program to quit or the game did
    // (RequestQuit); every loop of the app ends at the end of that frame and writes its report.
    bool QuitRequested() const { return quit_; }
    // The game's own way out (the menu's "Leave the game?" prompt).
    void RequestQuit() { quit_ = true; }

    void Step(FramePhase phase) override;
    // Polls now; for loops that must see events while the world is not ticking.
    void Pump();

private:
    std::vector<Listener> listeners_;
    bool quit_ = false;
};

}  // namespace engine
