#pragma once

namespace engine {
class World;
}

namespace game {

// Adds the run report's "hero" section (see the command line's --report): the pose, lives,
// coins, hammer and animation state of the scene's hero, the PlayerController on the object
// tagged "Player", in the battle and in the tutorial alike. A scene without one (the menu, the
// cut scene) leaves the section out. Asked for once, at exit.
void AddHeroReportSection(engine::World& world);

}  // namespace game
