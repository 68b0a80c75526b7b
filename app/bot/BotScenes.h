#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class World;
}

namespace app {

// The bot's hands outside the battle: on the tutorial and the level menu it looks at the
// buttons a person would see (laid out, taking clicks, not covered by anything) and taps one
// with a finger, a press in one frame and the lift in the next, as a person taps. On the
// tutorial it taps whichever skill button is offered; on the menu the open level with the
// highest number. It waits a moment after a scene comes up and between taps, as a person
// looks before tapping. The battle's own buttons are not its business.
class BotScenes {
public:
    // The touch slot of the bot's finger (0-9); a high slot, clear of a person's first fingers.
    static constexpr int kFinger = 9;
    static constexpr double kLookSeconds = 0.5;  // after a scene appears, before the first tap
    static constexpr double kTapSeconds = 1.0;   // between taps

    explicit BotScenes(engine::World& world) : world_(world) {}

    // Once a frame, in the input phase.
    void Step();

    // A button a person sees, by its label (the first text on or under it) and its centre in
    // screen pixels.
    struct SeenButton {
        std::string label;
        engine::Vec2 centre;
    };
    std::vector<SeenButton> VisibleButtons() const;

private:
    std::optional<SeenButton> Choose(const std::vector<SeenButton>& buttons) const;
    engine::Vec2 ToPointer(engine::Vec2 pixel) const;

    engine::World& world_;
    std::string scene_;
    double sceneSince_ = 0.0;
    double lastTap_ = -1e9;
    bool fingerDown_ = false;
};

}  // namespace app
