/*
 * Adds a "hero" section to the world's report, built by a callback that reads the hero's place,
 * counters and animation state.
 */
#include "game/player/HeroReport.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/PlayerController.h"

namespace game {

void AddHeroReportSection(engine::World& world) {
    // The callback keeps a reference to the world, which must outlive it, and looks the hero up on
    // each call instead of holding a pointer that could go stale.
    world.GetService<engine::Report>().SetSection("hero", [&world] {
        nlohmann::json hero = nlohmann::json::object();
        engine::SceneObject* object = world.FindWithTag("Player");
        const PlayerController* player =
            object == nullptr ? nullptr : object->GetComponent<PlayerController>();
        // With no tagged object, or one without a PlayerController, the section is an empty
        // object.
        if (player == nullptr) return hero;
        const engine::Transform& transform = player->GetTransform();
        const engine::Vec3 at = transform.Position();
        hero["position"] = {at.x, at.y, at.z};
        hero["yaw"] = transform.EulerAngles().y;
        hero["health"] = player->health;
        hero["coins"] = player->coins;
        hero["dead"] = player->dead;
        hero["hammerSpinning"] = player->hammerSpinning;
        hero["hammerAtRest"] = player->HammerAtRest();
        // Without an animator that has a controller, "state" and "tag" are left out.
        if (const engine::Animator* animator = player->animator.Get(); animator && animator->Controller()) {
            const engine::AnimatorStateInfo state = animator->CurrentState();
            hero["state"] = std::string(state.name);
            hero["tag"] = std::string(state.tag);
        }
        return hero;
    });
}

}  // namespace game
