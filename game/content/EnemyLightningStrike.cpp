/*
 * Installs the callback that tells the lightning code whether a found object is an enemy and where
 * the bolt ends.
 */
#include "game/content/EnemyLightningStrike.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyAI.h"
#include "game/player/LightningTargets.h"

namespace game {

void InstallEnemyLightningStrike() {
    LightningTargets::Install([](engine::SceneObject& found) -> std::optional<engine::Vec3> {
        EnemyAI* enemy = found.GetComponent<EnemyAI>();
        if (enemy == nullptr) return std::nullopt;
        // The enemy is told first, so the position returned is the one after its reaction.
        enemy->Shocking();
        const engine::Transform* head = enemy->headPos.Get();
        return head != nullptr ? head->Position() : found.GetTransform().Position();
    });
}

}  // namespace game
