#pragma once

#include <map>
#include <string>

#include "engine/math/Vector.h"

namespace game {

// The look of one valley: its light, sky and fog, and the colours of its scenery. A layout
// names one (LevelProperties::look); the battle scene's LayoutLook puts it on the sun, the
// camera and the placed pieces. The defaults are the green highland's light (the battle
// scene's sun and the camera's own defaults).
struct LevelLook {
    std::string name;
    // The sun: a directional light turned by these Euler degrees (x down from the horizon,
    // y about the up axis), its colour and intensity (>= 0).
    engine::Vec3 sunRotation{50.0f, 30.0f, 0.0f};
    engine::Vec4 sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    float sunIntensity = 1.0f;
    // Light every surface gets, added to the sun's.
    engine::Vec4 ambientColor{0.32f, 0.38f, 0.5f, 1.0f};
    // The sky's gradient, at and below the horizon and straight up.
    engine::Vec4 skyHorizon{0.72f, 0.9f, 0.95f, 1.0f};
    engine::Vec4 skyTop{0.16f, 0.38f, 0.75f, 1.0f};
    // Linear fog, metres from the camera: clear before fogStart, all fogColor from fogEnd on.
    engine::Vec4 fogColor{0.72f, 0.9f, 0.95f, 1.0f};
    float fogStart = 18.0f;
    float fogEnd = 30.0f;
    // Scenery colours by material name ("grass", "rock", "pine", ...): every drawn part of a
    // placed piece whose material has one of these names takes its colour. Names left out keep
    // the colour the piece was made with.
    std::map<std::string, engine::Vec4, std::less<>> colors;
};

}  // namespace game
