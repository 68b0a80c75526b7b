#include <chrono>

#include "app/Loop.h"
#include "engine/core/World.h"

namespace app {

bool LoopControl::Finished(const engine::World& world) const {
    const auto& time = world.GetTime();
    if (options_.frames && time.frameCount >= *options_.frames) return true;
    // A small tolerance: 120 steps of 1/60 s must count as 2 s.
    if (options_.seconds && time.gameTime >= *options_.seconds - 1e-9) return true;
    return false;
}

int RunHeadless(engine::World& world, const Options& options, LoopControl& control) {
    using Clock = std::chrono::steady_clock;
    const double dt = options.fixedDt;
    // With no limit a headless run would never end: one frame is the default.
    const bool unlimited = !options.frames && !options.seconds;
    do {
        const auto start = Clock::now();
        world.Tick(dt);
        control.RecordFrame(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    } while (!unlimited && !control.Finished(world));
    return 0;
}

}  // namespace app
