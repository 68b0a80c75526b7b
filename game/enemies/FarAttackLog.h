#pragma once

#include <map>
#include <string>

#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace game {

// A tally of the far attacks of a run, for the run report's "farAttacks" section: projectiles
// shot, landed and stopped by the hero (by their tag: "Arrow", "Missile"), and weapon throws
// launched, turned back by the hero and caught again. Made at the first far attack of a run.
class FarAttackLog : public engine::Service {
public:
    explicit FarAttackLog(engine::World& world);

    void Shot(const std::string& tag) { ++shots_[tag]; }
    void Landed(const std::string& tag) { ++landed_[tag]; }
    void StoppedByHero(const std::string& tag) { ++stopped_[tag]; }
    void Thrown() { ++thrown_; }
    void TurnedBack() { ++turnedBack_; }
    void Returned() { ++returned_; }

private:
    std::map<std::string, int> shots_, landed_, stopped_;
    int thrown_ = 0, turnedBack_ = 0, returned_ = 0;
};

}  // namespace game
