#pragma once

#include "engine/math/Vector.h"

// The game's colours (straight RGBA, 0..1): bright, saturated, flat-shaded. Characters carry no
// textures, so these are their whole look.
namespace game::palette {

// ---- leather and hair, as the hero wears them (its colours are content: assets/templates/hero-body.json)
inline constexpr engine::Vec4 kLeather{0.45f, 0.27f, 0.13f, 1.0f};
inline constexpr engine::Vec4 kHair{0.16f, 0.11f, 0.08f, 1.0f};

// ---- enemies: each kind its own colour
inline constexpr engine::Vec4 kOliveSkin{0.52f, 0.6f, 0.27f, 1.0f};
inline constexpr engine::Vec4 kOliveSkinDark{0.38f, 0.47f, 0.2f, 1.0f};  // the boss
inline constexpr engine::Vec4 kGruntCloth{0.62f, 0.35f, 0.2f, 1.0f};     // rust leather
inline constexpr engine::Vec4 kThrowerCloth{0.55f, 0.2f, 0.35f, 1.0f};   // plum
inline constexpr engine::Vec4 kBossCloth{0.3f, 0.22f, 0.35f, 1.0f};      // dark violet
inline constexpr engine::Vec4 kIron{0.38f, 0.4f, 0.45f, 1.0f};
inline constexpr engine::Vec4 kHorn{0.93f, 0.88f, 0.74f, 1.0f};
inline constexpr engine::Vec4 kClubWood{0.5f, 0.34f, 0.2f, 1.0f};
inline constexpr engine::Vec4 kAxeSteel{0.75f, 0.78f, 0.82f, 1.0f};
inline constexpr engine::Vec4 kEnemyEyes{0.95f, 0.85f, 0.2f, 1.0f};

// ---- the valley
inline constexpr engine::Vec4 kGrass{0.42f, 0.72f, 0.3f, 1.0f};
inline constexpr engine::Vec4 kGrassDark{0.32f, 0.6f, 0.24f, 1.0f};
inline constexpr engine::Vec4 kPath{0.74f, 0.58f, 0.38f, 1.0f};
inline constexpr engine::Vec4 kEarth{0.5f, 0.36f, 0.24f, 1.0f};
inline constexpr engine::Vec4 kRock{0.58f, 0.59f, 0.62f, 1.0f};
inline constexpr engine::Vec4 kRockDark{0.46f, 0.47f, 0.52f, 1.0f};
inline constexpr engine::Vec4 kPine{0.15f, 0.46f, 0.27f, 1.0f};
inline constexpr engine::Vec4 kPineLight{0.22f, 0.56f, 0.3f, 1.0f};
inline constexpr engine::Vec4 kTrunk{0.42f, 0.27f, 0.15f, 1.0f};
inline constexpr engine::Vec4 kPlank{0.68f, 0.48f, 0.28f, 1.0f};
inline constexpr engine::Vec4 kPlankDark{0.48f, 0.32f, 0.18f, 1.0f};
inline constexpr engine::Vec4 kWater{0.24f, 0.58f, 0.85f, 1.0f};
inline constexpr engine::Vec4 kFlowerYellow{1.0f, 0.86f, 0.25f, 1.0f};
inline constexpr engine::Vec4 kFlowerWhite{0.97f, 0.97f, 0.92f, 1.0f};

}  // namespace game::palette
