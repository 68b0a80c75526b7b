/*
 * Sets a report section whose callback walks the world's root objects and lists those that carry
 * an EnemyAI themselves. The callback keeps a reference to the world, which must outlive it.
 */
#include "game/content/EnemiesReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyAI.h"

namespace game {

void AddEnemiesReportSection(engine::World& world) {
    world.GetService<engine::Report>().SetSection("enemies", [&world] {
        nlohmann::json enemies = nlohmann::json::array();
        for (engine::SceneObject* root : world.Roots()) {
            const EnemyAI* enemy = root->GetComponent<EnemyAI>();
            // This asks about the object, not the death flag, so an enemy can be listed as dead.
            if (enemy == nullptr || !world.IsAlive(root->Id())) continue;
            const engine::Vec3 at = root->GetTransform().Position();
            enemies.push_back({{"name", root->Name()},
                               {"position", {at.x, at.y, at.z}},
                               {"health", enemy->health},
                               {"dead", enemy->death}});
        }
        return enemies;
    });
}

}  // namespace game
