#pragma once

#include <cstdint>

namespace game::layers {

// The game's physics layers (0 to 31) and their masks, one bit per layer. The contact matrix
// between them is content: assets/settings/physics.json.
inline constexpr int kDefault = 0;
inline constexpr int kWalkable = 8;       // ground, bridge decks, ramps: the navigation bake walks on them
inline constexpr int kObstacle = 9;       // rocks, trunks, cliffs, fences, rails: walked around
inline constexpr int kPlayer = 10;        // the hero's own collider
inline constexpr int kEnemy = 11;         // enemy bodies
inline constexpr int kPlayerWeapon = 12;  // the hero's weapon and slam volumes
inline constexpr int kEnemyWeapon = 13;   // enemy weapons and projectiles

constexpr std::uint32_t Mask(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

inline constexpr std::uint32_t kDefaultMask = Mask(kDefault);
inline constexpr std::uint32_t kWalkableMask = Mask(kWalkable);
inline constexpr std::uint32_t kObstacleMask = Mask(kObstacle);
inline constexpr std::uint32_t kPlayerMask = Mask(kPlayer);
inline constexpr std::uint32_t kEnemyMask = Mask(kEnemy);
inline constexpr std::uint32_t kPlayerWeaponMask = Mask(kPlayerWeapon);
inline constexpr std::uint32_t kEnemyWeaponMask = Mask(kEnemyWeapon);
// What a character stands on or bumps into.
inline constexpr std::uint32_t kEnvironmentMask = kWalkableMask | kObstacleMask;

}  // namespace game::layers
