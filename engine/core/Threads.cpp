/*
 * Keeps one process-wide flag, atomic so that threads can read and set it without a lock.
 */
#include "engine/core/Threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {
namespace {
std::atomic<bool>& Available() {
    static std::atomic<bool> available{true};
    return available;
}
}  // namespace

bool ThreadsAvailable() {
    return Available().load();
}

void SetThreadsAvailable(bool available) {
    Available().store(available);
}

int UsableThreads() {
    if (!ThreadsAvailable()) return 1;
    // hardware_concurrency may return 0 when the count is unknown; max makes that 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace engine
