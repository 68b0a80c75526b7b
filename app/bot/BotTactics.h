#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace app {

// What the bot sees in one frame: the hero and the enemies still standing, in world space.
struct BotView {
    double time = 0.0;                  // game time, s
    engine::Vec3 hero{0.0f};            // the hero's feet
    engine::Vec3 heroForward{0, 0, 1};  // where the hero faces
    std::vector<engine::Vec3> enemies;  // the feet of every enemy still standing
};

// What the bot does in that frame, as a person holding a pad would.
struct BotMove {
    engine::Vec2 stick{0.0f};  // the left stick: x is world +x, y is world +z
    bool attack = false;       // hold the attack button
    bool slam = false;         // press the slam button this frame
};

// The bot's play: run along the level (+z), turn to the nearest enemy in sight, hold attack
// once close and facing it, slam when several crowd the hero, and sidestep when stuck.
// Keeps what it needs of earlier frames (the last slam, progress along the level).
class BotTactics {
public:
    // Tuning, metres, degrees and seconds.
    float engageRange = 14.0f;   // an enemy this near is gone for
    float strikeRange = 2.4f;    // an enemy this near is attacked once the hero faces it
    float releaseRange = 3.2f;   // the attack is let go beyond this
    float aimAngle = 30.0f;      // facing within this starts the attack
    float loseAimAngle = 70.0f;  // and beyond this stops it, to turn again
    float slamRadius = 3.0f;
    int slamCrowd = 3;  // enemies within slamRadius that call for a slam
    float slamPause = 2.0f;
    float stuckTime = 1.5f;  // this long pushing without 0.5 m of progress is stuck
    float sidestepTime = 0.8f;

    BotMove Decide(const BotView& view);

private:
    BotMove RunAlong(const BotView& view);

    bool attacking_ = false;
    double nextSlam_ = 0.0;
    double progressTime_ = 0.0;
    engine::Vec3 progressAt_{0.0f};
    double sidestepUntil_ = -1.0;
    float sidestepSide_ = 1.0f;
};

}  // namespace app
