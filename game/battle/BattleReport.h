#pragma once

namespace engine {
class World;
}

namespace game {

// Adds the "hero" and "battle" sections to the run report: what a headless run of a battle
// shows about it (see the command line's --report).
void AddBattleReportSections(engine::World& world);

}  // namespace game
