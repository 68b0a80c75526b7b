/*
 * Turns each frame's unscaled length into game and real time, with two separate step sums so that
 * a scale change rebases only the game one.
 */
#include "engine/core/GameClock.h"

#include <algorithm>

namespace engine {

double GameClock::StepSum::Add(double dt) {
    // A new length first folds the finished steps into start: 3 steps of 0.5 leave start at 1.5.
    if (dt != step || count == 0) {
        start += step * static_cast<double>(count);
        step = dt;
        count = 0;
    }
    ++count;
    return start + step * static_cast<double>(count);
}

void GameClock::SetTimeScale(float scale) {
    time_.timeScale = std::max(0.0f, scale);
}

void GameClock::Advance(double unscaledDt) {
    unscaledDt = std::max(0.0, unscaledDt);
    const double scaledDt = unscaledDt * time_.timeScale;
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
    time_.deltaTime = static_cast<float>(scaledDt);
    time_.gameTime = game_.Add(scaledDt);
    time_.realTime = real_.Add(unscaledDt);
}

}  // namespace engine
