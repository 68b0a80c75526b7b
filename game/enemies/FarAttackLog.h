#pragma once

#include <map>
#include <string>

#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace game {

// A tally of the far attacks of a run, for the run report's "farAttacks" section: projectiles
// shot and landed, projectiles and blasts that touched the hero or his weapon (by their tag:
// "Arrow", "Missile"), weapon throws launched, turned back by the hero and caught again, and
// charges run. Made at the first far attack of a run.
class FarAttackLog : public engine::Service {
public:
    explicit FarAttackLog(engine::World& world);

    void Shot(const std::string& tag) { ++shots_[tag]; }
    void Landed(const std::string& tag) { ++landed_[tag]; }
    void TouchedHero(const std::string& tag) { ++touched_[tag]; }
    void Thrown() { ++thrown_; }
    void TurnedBack() { ++turnedBack_; }
    void Returned() { ++returned_; }
    void Charged() { ++charged_; }

private:
    std::map<std::string, int> shots_, landed_, touched_;
    int thrown_ = 0, turnedBack_ = 0, returned_ = 0, charged_ = 0;
};

}  // namespace game
