#pragma once

namespace engine {
class World;
}

namespace game {

// Adds the report's "enemies" section: every enemy in play, in the order the world holds them,
// with its name, position, health and death flag; the replay hash covers it.
void AddEnemiesReportSection(engine::World& world);

}  // namespace game
