#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace app {

// A point or a direction on the ground (x, z): the bot reasons on the ground plane.
inline engine::Vec2 Flat(const engine::Vec3& v) {
    return {v.x, v.z};
}

// What the bot sees in one frame: the hero and the enemies still standing, in world space.
struct BotView {
    double time = 0.0;                  // game time, s
    engine::Vec3 hero{0.0f};            // the hero's feet
    engine::Vec3 heroForward{0, 0, 1};  // where the hero faces
    std::vector<engine::Vec3> enemies;  // the feet of every enemy still standing
    int lightning = 0;                  // the charges the HUD shows
    int thunder = 0;
};

// What the bot does in that frame, as a person holding a pad would.
struct BotMove {
    engine::Vec2 stick{0.0f};  // the left stick: x is world +x, y is world +z
    bool attack = false;       // hold the attack button
    bool slam = false;         // press the slam button this frame
    bool throwHammer = false;  // press the throw button this frame
    bool chain = false;        // press the lightning chain button this frame
    bool storm = false;        // press the lightning fall button this frame
};

// The bot's play: run along the level (+z), turn to the nearest enemy in sight, hold attack
// once close and facing it, slam when several crowd the hero, throw the hammer at an enemy in
// front but out of reach, spend a lightning charge (the chain first, then the fall) when many
// press in, and sidestep when stuck, on the way along the level or to an enemy.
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
    float tooClose = 1.3f;     // an enemy this near and not faced is backed off from
    float backOffTime = 0.4f;  // for this long
    float stuckTime = 1.5f;    // this long pushing without 0.5 m of progress is stuck
    float sidestepTime = 0.8f;
    float throwMin = 4.0f;  // an enemy between throwMin and throwMax, straight ahead, is thrown at
    float throwMax = 10.0f;
    float throwAngle = 10.0f;
    float throwPause = 1.5f;
    float skillRadius = 7.0f;  // enemies within this count as pressing the hero
    int skillCrowd = 2;
    float skillPause = 4.0f;  // longer than a skill's animation

    BotMove Decide(const BotView& view);

private:
    BotMove RunAlong(const BotView& view);
    // While walking along `heading` (a unit vector) without getting anywhere for stuckTime,
    // steps back and aside for sidestepTime; true while it does (the move's stick is set).
    bool SideStep(const BotView& view, engine::Vec2 heading, BotMove& move);
    // The throw and the skills, added to a move towards the nearest enemy.
    void UseSkills(const BotView& view, float nearestDistance, float off, BotMove& move);

    bool attacking_ = false;
    double nextSlam_ = 0.0;
    double nextThrow_ = 0.0;
    double nextSkill_ = 0.0;
    double progressTime_ = 0.0;
    engine::Vec3 progressAt_{0.0f};
    double sidestepUntil_ = -1.0;
    double backOffUntil_ = -1.0;
    float sidestepSide_ = 1.0f;
};

}  // namespace app
