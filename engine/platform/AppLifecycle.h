#pragma once

#include "engine/core/InputTimeline.h"
#include "engine/core/Service.h"
#include "engine/core/Signal.h"

union SDL_Event;

namespace engine {

class World;

// Whether the program has the player's attention: its window holds the focus and is shown (on a
// phone or in a browser: the app or page is in front). Turns SDL's window, app and game-controller
// events, and an --input timeline's "window" entries, into two signals, so that the game can pause
// and save and the sound can stop when the player turns away.
class AppLifecycle : public Service {
public:
    using Change = WindowChange;

    explicit AppLifecycle(World& world);

    // Once for each interruption: the focus lost, the window hidden or the app sent to the
    // background, or a game controller unplugged.
    Signal<> onInterrupted;
    // false as the program leaves the player's attention, true as it comes back; only on a change.
    Signal<bool> onForegroundChanged;

    bool InForeground() const { return focused_ && shown_; }
    void Apply(Change change);

private:
    void HandleSdlEvent(const SDL_Event& event);

    bool focused_ = true;
    bool shown_ = true;
};

}  // namespace engine
