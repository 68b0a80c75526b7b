#pragma once

#include "engine/math/Vector.h"

// The scenery generators' default colours (straight RGBA, 0..1): the green highland's. A
// layout's look recolours a placed piece by material name (the catalogue's "looks"), so these
// are what a piece is made with and what a look leaves out keeps.
namespace game::palette {

inline constexpr engine::Vec4 kGrass{0.42f, 0.72f, 0.3f, 1.0f};
inline constexpr engine::Vec4 kGrassDark{0.32f, 0.6f, 0.24f, 1.0f};  // tufts and patches
inline constexpr engine::Vec4 kPath{0.74f, 0.58f, 0.38f, 1.0f};
inline constexpr engine::Vec4 kRock{0.58f, 0.59f, 0.62f, 1.0f};
inline constexpr engine::Vec4 kRockDark{0.46f, 0.47f, 0.52f, 1.0f};
inline constexpr engine::Vec4 kPine{0.15f, 0.46f, 0.27f, 1.0f};
inline constexpr engine::Vec4 kPineLight{0.22f, 0.56f, 0.3f, 1.0f};
inline constexpr engine::Vec4 kTrunk{0.42f, 0.27f, 0.15f, 1.0f};
inline constexpr engine::Vec4 kPlank{0.68f, 0.48f, 0.28f, 1.0f};      // fence rails
inline constexpr engine::Vec4 kPlankDark{0.48f, 0.32f, 0.18f, 1.0f};  // fence posts
inline constexpr engine::Vec4 kFlowerYellow{1.0f, 0.86f, 0.25f, 1.0f};
inline constexpr engine::Vec4 kFlowerWhite{0.97f, 0.97f, 0.92f, 1.0f};

}  // namespace game::palette
