/*
 * Turns positions seen in successive frames into velocities, then into a sidestep. Look must run
 * once per sight, as it compares this frame's sightings with those it kept from the previous call.
 * Adjust keeps no state and works only on the threats handed to it.
 */
#include "app/bot/BotDodge.h"

#include <algorithm>

#include "app/bot/BotSight.h"
#include "engine/core/SceneObject.h"

namespace app {
namespace {

// A thrown weapon flies under its thrower's root; a held one hangs from a hand.
bool InFlight(const engine::SceneObject& weapon) {
    const engine::Transform* parent = weapon.GetTransform().Parent();
    return parent != nullptr && parent->Parent() == nullptr;
}

}  // namespace

void BotDodge::See(engine::InstanceId id, const engine::Vec3& at, float danger, double time,
                   std::vector<BotThreat>& threats) {
    // Recorded before the early returns below, so that even a first sighting, which gives no
    // threat, can yield a speed in the next call.
    seeing_.push_back({id, at, time});
    const auto before =
        std::lower_bound(seen_.begin(), seen_.end(), id,
                         [](const Sighting& sighting, engine::InstanceId key) { return sighting.id < key; });
    // Game time that has not moved on would make the division below divide by zero.
    if (before == seen_.end() || before->id != id || time <= before->time) return;
    const engine::Vec3 velocity = (at - before->position) / static_cast<float>(time - before->time);
    // Only speed over the ground counts; this also keeps the divisor in Adjust above zero while
    // minSpeed is positive.
    if (glm::length(Flat(velocity)) < minSpeed) return;
    threats.push_back({at, velocity, danger});
}

void BotDodge::Look(BotSight& sight, double time, std::vector<BotThreat>& threats) {
    threats.clear();
    seeing_.clear();
    for (const char* tag : {"Arrow", "Missile"}) {
        const float danger = tag[0] == 'A' ? arrowDanger : missileDanger;
        for (engine::SceneObject* shot : sight.AllWithTag(tag)) {
            if (shot->IsAlive() && sight.OnScreen(shot->GetTransform().Position()))
                See(shot->Id(), shot->GetTransform().Position(), danger, time, threats);
        }
    }
    for (engine::SceneObject* weapon : sight.AllWithTag("EnemyWeapon")) {
        if (weapon->IsAlive() && InFlight(*weapon) && sight.OnScreen(weapon->GetTransform().Position()))
            See(weapon->Id(), weapon->GetTransform().Position(), arrowDanger, time, threats);
    }
    // Each object carries one tag, so no id comes twice.
    std::sort(seeing_.begin(), seeing_.end(),
              [](const Sighting& a, const Sighting& b) { return a.id < b.id; });
    // The search in See relies on this list being sorted by id.
    std::swap(seen_, seeing_);
}

BotMove BotDodge::Adjust(const BotView& view, const std::vector<BotThreat>& threats, BotMove move) const {
    const engine::Vec2 hero = Flat(view.hero);
    float soonest = lookAhead;
    std::optional<engine::Vec2> step;
    for (const BotThreat& threat : threats) {
        const engine::Vec2 at = Flat(threat.position);
        const engine::Vec2 velocity = Flat(threat.velocity);
        // When it passes nearest to where the hero stands, and how near.
        const float due = glm::dot(hero - at, velocity) / glm::dot(velocity, velocity);
        // A negative time means it has already passed; soonest shrinks with each hit, so the
        // earliest one decides.
        if (due < 0.0f || due > soonest) continue;
        const engine::Vec2 miss = at + velocity * due - hero;
        if (glm::length(miss) >= threat.danger) continue;
        soonest = due;
        // Across its path, on the side the hero already leans to (either, dead on).
        const engine::Vec2 across = glm::normalize(engine::Vec2(-velocity.y, velocity.x));
        // From (-10, 0.5) at (10, 0) towards a hero at the origin, due is 1 s, miss (0, 0.5) and
        // across (0, 1), so the step is (0, -1).
        step = glm::dot(miss, across) > 0.0f ? -across : across;
    }
    if (!step) return move;
    move.stick = *step;
    move.attack = false;
    move.slam = false;
    return move;
}

}  // namespace app
