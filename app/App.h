#pragma once

#include <memory>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

// The world of a run as the options ask: the content and its settings, the scenes, the first
// scene loaded (and the one asked for, at the level asked for), the timeline and the bot, ready
// for a loop to play. Throws std::runtime_error naming what is wrong with the input.
std::unique_ptr<engine::World> MakeWorld(const Options& options);

// One run of the game: builds the world, the scenes and the first scene, runs the loop,
// writes the report. Returns the process exit status: 0, 1 for a failure while playing,
// 2 for bad input (an unknown scene, an unreadable or malformed file). With keep, a headless
// run that played hands its world over to *keep once the report is written, instead of
// tearing it down: a process about to end need not take every object apart (every save is on
// disk as soon as it is made).
int Run(const Options& options, std::unique_ptr<engine::World>* keep = nullptr);

}  // namespace app
