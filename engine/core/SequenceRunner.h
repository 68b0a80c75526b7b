#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameClock;

// The running timed sequences of a world's behaviours. Stopping only marks a sequence; its
// frame is freed by Sweep, outside any step, so a step may stop its own sequence, or destroy
// the behaviour that runs it, and nothing touches freed memory.
class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the first step at once; the handle stays valid until the sequence ends.
    SequenceHandle Start(InstanceId behaviour, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOf(InstanceId behaviour);
    // Resumes every sequence whose wait is over by the clock's current frame.
    void ResumeDue(const GameClock& clock);
    // Frees the frames of stopped and finished sequences; does nothing inside a step.
    void Sweep();
    // Frees every frame now (the world is going away).
    void Clear();
    std::size_t RunningCount() const;
    // True while a sequence step runs.
    bool InStep() const { return depth_ > 0; }

private:
    struct Entry {
        SequenceHandle handle;
        InstanceId behaviour;
        Sequence::Handle coroutine;
        bool stopped = false;
    };
    void Resume(const Entry& entry);

    std::vector<Entry> entries_;
    SequenceHandle next_ = 1;
    int depth_ = 0;
};

}  // namespace engine
