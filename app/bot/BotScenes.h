#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotTactics.h"
#include "engine/math/Vector.h"

namespace engine {
class OnScreenButton;
class World;
}  // namespace engine

namespace game {
class Guide;
}

namespace app {

// The bot's hands outside the battle: on the tutorial and the level menu it looks at the
// buttons a person would see (laid out on the screen, taking touches, not covered by anything)
// and taps one with a finger, a press in one frame and the lift in the next, as a person taps.
// On the menu it drags the list on while rows lie below its window, then taps the open level
// with the highest number in view. On the tutorial it follows the hints: it steers the hero to
// the ring while the ring shows, leaves the dummy to the battle play (walk at it, hold attack),
// and taps the skill button offered, hands off the stick and the attack meanwhile so that the
// hero is free to act. It waits a moment after a scene comes up and
// between taps, as a person looks before tapping. The battle's own buttons are not its business.
class BotScenes {
public:
    // The touch slot of the bot's finger (0-9); a high slot, clear of a person's first fingers.
    static constexpr int kFinger = 9;
    static constexpr double kLookSeconds = 0.5;       // after a scene appears, before the first tap
    static constexpr double kTapSeconds = 1.0;        // between taps
    static constexpr double kDragPauseSeconds = 0.4;  // after a drag of a list, before the next move

    explicit BotScenes(engine::World& world) : world_(world) {}

    // Once a frame, in the input phase. What the hero's controls do this frame when this part
    // plays them (the tutorial's ring and skill buttons), or nothing to leave them to the battle
    // play.
    std::optional<BotMove> Step();

    // A button a person sees, by its label (the first text on or under it) and its centre in
    // screen pixels.
    struct SeenButton {
        std::string label;
        engine::Vec2 centre;
    };
    std::vector<SeenButton> VisibleButtons() const;

private:
    // The menu's row: the open level with the highest number among those on screen.
    std::optional<SeenButton> Choose(const std::vector<SeenButton>& buttons) const;
    // The tutorial's play; the guide is the scene's.
    std::optional<BotMove> PlayGuide(const game::Guide& guide, double now);
    // Where an on-screen button is drawn, when a finger there would reach it.
    std::optional<engine::Vec2> Reachable(const engine::OnScreenButton& button) const;
    void Tap(engine::Vec2 pixel, double now);
    // Starts a drag of a list that has rows below its window, from near its foot to near its
    // head, a few frames long; false when no list shown has more to show.
    bool StartScroll();
    // One frame of a drag under way: the finger moves on, and lifts at the end.
    void StepScroll(double now);
    engine::Vec2 ToPointer(engine::Vec2 pixel) const;

    engine::World& world_;
    std::string scene_;
    double sceneSince_ = 0.0;
    double lastTap_ = -1e9;
    bool fingerDown_ = false;
    struct Drag {
        engine::Vec2 from;
        engine::Vec2 to;
        int frame = 0;
    };
    std::optional<Drag> drag_;
};

}  // namespace app
