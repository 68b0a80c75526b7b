#pragma once

#include <cstdint>

namespace engine {

// Clock of one world. Game time and frame time are scaled by timeScale; 0 stops both.
struct Time {
    double gameTime = 0.0;           // seconds of scaled time since the world started
    float deltaTime = 0.0f;          // scaled length of the current frame, seconds
    float unscaledDeltaTime = 0.0f;  // real (or fixed-step) length of the current frame, seconds
    double realTime = 0.0;           // unscaled seconds since the world started
    float timeScale = 1.0f;          // >= 0
    std::int64_t frameCount = 0;     // frames started so far; the current frame's number
};

}  // namespace engine
