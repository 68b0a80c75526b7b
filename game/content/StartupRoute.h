#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Goes on from the first scene to the battle at the highest unlocked level: what a launch does
// until the menus stand in front of the battle. Needs the save open and the cross-scene state
// with its catalogue; without the state it stays where it is. Content type "StartupRoute".
class StartupRoute : public engine::BehaviourOf<StartupRoute> {
protected:
    void Start() override;
};

}  // namespace game
