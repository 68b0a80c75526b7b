#pragma once

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

// The clock of one world: advances game and real time and says when a timer is due.
// While the frame length stays the same (a fixed step, an unchanged time scale), time is the
// time at the last change plus the frames since times the length, never a floating-point sum,
// so 30 steps of 1/60 s are 0.5 s. A timer due at game time t is due in the first frame whose
// game time reaches t within kTolerance, far below a frame.
class GameClock {
public:
    static constexpr double kTolerance = 1e-4;  // seconds

    const Time& Now() const { return time_; }
    void SetTimeScale(float scale);  // clamped to >= 0
    // Starts the next frame; unscaledDt in seconds, >= 0.
    void Advance(double unscaledDt);
    // True once game time has reached dueTime (seconds, game time).
    bool Reached(double dueTime) const { return time_.gameTime + kTolerance >= dueTime; }
    // The same on the unscaled clock, which a paused game (time scale 0) does not stop.
    bool ReachedReal(double dueTime) const { return time_.realTime + kTolerance >= dueTime; }

private:
    // A sum of equal steps kept as start + count * step.
    struct StepSum {
        double start = 0.0;
        double step = 0.0;
        std::int64_t count = 0;
        double Add(double dt);
    };

    Time time_;
    StepSum game_;
    StepSum real_;
};

}  // namespace engine
