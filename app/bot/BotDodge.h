#pragma once

#include <optional>
#include <vector>

#include "app/bot/BotTactics.h"
#include "engine/core/InstanceId.h"
#include "engine/math/Vector.h"

namespace app {

class BotSight;

// Something flying at the hero, as a player sees it: where it is and how it moves.
struct BotThreat {
    engine::Vec3 position{0.0f};
    engine::Vec3 velocity{0.0f};  // m/s, from its last two sightings
    float danger = 1.0f;          // m: passing nearer than this to the hero hurts
};

// The bot's answer to far attacks: it watches arrows, fire pots and thrown weapons in the air
// and, when one's path would pass through the hero, steps across that path instead of doing
// what its tactics chose. Between threats it leaves the move alone, so the tactics close in on
// a shooter as on any enemy.
class BotDodge {
public:
    // Tuning, metres and seconds.
    float arrowDanger = 1.0f;    // an arrow or thrown weapon passing nearer than this hits
    float missileDanger = 2.4f;  // a fire pot's blast reaches this far from where it lands
    float lookAhead = 1.3f;      // threats due later than this are left for later
    float minSpeed = 2.0f;       // slower things are not in flight (a blast, a weapon in the hand)

    // What flies, seen this frame, in place of what threats held; remembers the sightings that
    // give speeds.
    void Look(BotSight& sight, double time, std::vector<BotThreat>& threats);
    // The move with a sidestep in place of the tactics' choice while a threat is due.
    BotMove Adjust(const BotView& view, const std::vector<BotThreat>& threats, BotMove move) const;

private:
    struct Sighting {
        engine::InstanceId id;
        engine::Vec3 position;
        double time;
    };
    void See(engine::InstanceId id, const engine::Vec3& at, float danger, double time,
             std::vector<BotThreat>& threats);

    // The last frame's sightings, by id, and this frame's as they are taken; the two swap so that
    // neither allocates once grown.
    std::vector<Sighting> seen_;
    std::vector<Sighting> seeing_;
};

}  // namespace app
