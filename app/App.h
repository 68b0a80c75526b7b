#pragma once

#include "app/Options.h"

namespace app {

// One run of the game: builds the world, the scenes and the first scene, runs the loop,
// writes the report. Returns the process exit status: 0, 1 for a failure while playing,
// 2 for bad input (an unknown scene, an unreadable or malformed file).
int Run(const Options& options);

}  // namespace app
