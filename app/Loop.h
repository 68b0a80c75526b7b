#pragma once

#include <memory>

#include "app/Options.h"
#include "engine/core/TimingSummary.h"

namespace engine {
class World;
}

namespace app {

// When a run stops, and what it measured.
class LoopControl {
public:
    explicit LoopControl(const Options& options) : options_(options) {}

    // True once --frames or --seconds is reached (never for a plain windowed run).
    bool Finished(const engine::World& world) const;
    // One frame's work, in microseconds, into a summary of fixed size: a run of any length
    // takes the same memory, and no frame pays for the list growing.
    void RecordFrame(double micros) { frameMicros_.Add(micros); }
    const engine::TimingSummary& FrameMicros() const { return frameMicros_; }

private:
    const Options& options_;
    engine::TimingSummary frameMicros_;
};

// Fixed time step, no window, no audio device; renders only the last frame, offscreen, when a
// screenshot is asked for. Returns the process exit status.
int RunHeadless(engine::World& world, const Options& options, LoopControl& control);

// A real window with real (clamped) frame times, until the window closes or a limit is reached.
int RunWindowed(engine::World& world, const Options& options, LoopControl& control);

#ifdef __EMSCRIPTEN__
// The web page's loop: the browser calls each frame, with real (clamped) frame times, into a
// canvas sized by the page. Takes the world over and never returns to its caller.
int RunInBrowser(std::unique_ptr<engine::World> world, const Options& options);
#endif

}  // namespace app
