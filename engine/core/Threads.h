#pragma once

namespace engine {

// Whether the program may start threads of its own. A platform that has none to give (a browser
// page without cross-origin isolation) turns this off before the world is built: scene
// preparations then run within the call that starts them, and bakes use the calling thread only.
bool ThreadsAvailable();
void SetThreadsAvailable(bool available);

// How many threads a divisible job may use, the caller's included: at least 1.
int UsableThreads();

}  // namespace engine
