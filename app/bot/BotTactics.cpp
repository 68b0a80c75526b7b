#include "app/bot/BotTactics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {
namespace {

float AngleBetween(engine::Vec2 a, engine::Vec2 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A vector without length counts as dead ahead, so an enemy on the hero's very spot is
    // attacked and its zero offset is not normalised for the stick.
    if (la < 1e-5f || lb < 1e-5f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

BotMove BotTactics::Decide(const BotView& view) {
    BotMove move;
    const engine::Vec2 hero = Flat(view.hero);
    const engine::Vec3* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    int crowd = 0;
    for (const engine::Vec3& enemy : view.enemies) {
        const float distance = glm::length(Flat(enemy) - hero);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &enemy;
        }
        if (distance <= slamRadius) ++crowd;
    }
    if (nearest == nullptr || nearestDistance > engageRange) {
        attacking_ = false;
        return RunAlong(view);
    }
    const engine::Vec2 toEnemy = Flat(*nearest) - hero;
    const float off = AngleBetween(Flat(view.heroForward), toEnemy);
    if (attacking_) {
        attacking_ = nearestDistance <= releaseRange && off <= loseAimAngle;
    } else {
        attacking_ = nearestDistance <= strikeRange && off <= aimAngle;
    }
    if (crowd >= slamCrowd && view.time >= nextSlam_) {
        move.slam = true;
        nextSlam_ = view.time + slamPause;
    }
    move.attack = attacking_;
    UseSkills(view, nearestDistance, off, move);
    if (attacking_) {
        // A held attack stands the hero still: no progress is wanted.
        progressTime_ = view.time;
        progressAt_ = view.hero;
        return move;
    }
    // Too near to turn to it, the hero would only circle it: it backs off and comes again.
    if (nearestDistance < tooClose && off > aimAngle && view.time >= backOffUntil_)
        backOffUntil_ = view.time + backOffTime;
    if (view.time < backOffUntil_) {
        move.stick = -glm::normalize(toEnemy);
        return move;
    }
    // Otherwise it walks (and so turns) at the enemy, round whatever stands in the way.
    const engine::Vec2 heading = glm::normalize(toEnemy);
    if (!SideStep(view, heading, move)) move.stick = heading;
    return move;
}

bool BotTactics::SideStep(const BotView& view, engine::Vec2 heading, BotMove& move) {
    if (glm::length(Flat(view.hero - progressAt_)) >= 0.5f) {
        progressAt_ = view.hero;
        progressTime_ = view.time;
    } else if (view.time - progressTime_ > stuckTime && view.time >= sidestepUntil_) {
        // Something blocks the way: back off to one side, the other side next time.
        sidestepUntil_ = view.time + sidestepTime;
        sidestepSide_ = -sidestepSide_;
        progressTime_ = view.time;
    }
    if (view.time >= sidestepUntil_) return false;
    const engine::Vec2 across(heading.y, -heading.x);  // to the right of the heading
    move.stick = glm::normalize(across * sidestepSide_ - heading * 0.6f);
    return true;
}

void BotTactics::UseSkills(const BotView& view, float nearestDistance, float off, BotMove& move) {
    if (view.time >= nextThrow_ && !attacking_ && nearestDistance >= throwMin &&
        nearestDistance <= throwMax && off <= throwAngle) {
        move.throwHammer = true;
        nextThrow_ = view.time + throwPause;
    }
    if (view.time < nextSkill_) return;
    const engine::Vec2 hero = Flat(view.hero);
    const auto pressing = std::count_if(
        view.enemies.begin(), view.enemies.end(),
        [&](const engine::Vec3& enemy) { return glm::length(Flat(enemy) - hero) <= skillRadius; });
    if (pressing < skillCrowd) return;
    move.chain = view.lightning > 0;
    move.storm = !move.chain && view.thunder > 0;
    // The pause starts only when a charge is spent; without charges the next frame asks again.
    if (move.chain || move.storm) nextSkill_ = view.time + skillPause;
}

BotMove BotTactics::RunAlong(const BotView& view) {
    BotMove move;
    if (SideStep(view, engine::Vec2(0.0f, 1.0f), move)) return move;
    // Ahead along +z, drawn gently back to the middle of the path.
    move.stick = glm::normalize(engine::Vec2(std::clamp(-0.15f * view.hero.x, -0.5f, 0.5f), 1.0f));
    return move;
}

}  // namespace app
