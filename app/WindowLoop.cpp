#include <chrono>
#include <thread>

#include "app/Loop.h"
#include "engine/core/World.h"

namespace app {

// Until the window exists this paces the world in real time without drawing.
int RunWindowed(engine::World& world, const Options& options, LoopControl& control) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!control.Finished(world)) {
        const auto start = Clock::now();
        const float dt = std::min(std::chrono::duration<float>(start - last).count(), 0.1f);
        last = start;
        world.Tick(dt);
        control.RecordFrame(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
    }
    return 0;
}

}  // namespace app
