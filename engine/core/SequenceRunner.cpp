/*
 * Carries each sequence from its first step to the freeing of its frame. Start runs the first
 * step, and every wait writes its wake time and frame number into the promise, which ResumeDue
 * reads to decide what goes on. Stop marks an entry, and Sweep or Clear destroys the coroutine.
 */
#include "engine/core/SequenceRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameClock.h"
#include "engine/core/World.h"

namespace engine {

SequenceRunner::~SequenceRunner() {
    Clear();
}

SequenceHandle SequenceRunner::Start(InstanceId behaviour, Sequence sequence) {
    Sequence::Handle coroutine = sequence.Release();
    if (!coroutine) return 0;
    const SequenceHandle handle = next_++;
    entries_.push_back({handle, behaviour, coroutine});
    Resume(entries_.back());
    return handle;
}

void SequenceRunner::Resume(const Entry& entry) {
    // The step may start sequences (entries_ grows) or stop this one; copy what we need first.
    const Sequence::Handle coroutine = entry.coroutine;
    const SequenceHandle handle = entry.handle;
    ++depth_;
    // A throw inside the coroutine is kept in its promise, so resume returns normally and depth_
    // comes back down. It is rethrown below, once the entry is marked for Sweep.
    coroutine.resume();
    --depth_;
    if (coroutine.done()) {
        Stop(handle);
        if (coroutine.promise().error) std::rethrow_exception(coroutine.promise().error);
    }
}

void SequenceRunner::ResumeDue(const GameClock& clock) {
    const Time& now = clock.Now();
    // The index and the fresh size matter, as a step may start sequences and make entries_
    // reallocate.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.stopped) continue;
        const auto& promise = entry.coroutine.promise();
        // A 0.5 s wait begun in frame 10 at game time 3.0 has wakeTime 3.5; frame 10 itself never
        // resumes it.
        if (promise.suspendFrame >= now.frameCount || !clock.Reached(promise.wakeTime)) continue;
        Resume(entry);
    }
}

void SequenceRunner::Stop(SequenceHandle handle) {
    for (auto& entry : entries_) {
        if (entry.handle == handle) entry.stopped = true;
    }
}

void SequenceRunner::StopAllOf(InstanceId behaviour) {
    for (auto& entry : entries_) {
        if (entry.behaviour == behaviour) entry.stopped = true;
    }
}

std::size_t SequenceRunner::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void SequenceRunner::Sweep() {
    // Erasing during a step could destroy the running frame and would shift the entries ResumeDue
    // is walking.
    if (InStep()) return;
    std::erase_if(entries_, [](Entry& entry) {
        if (!entry.stopped) return false;
        entry.coroutine.destroy();
        return true;
    });
}

void SequenceRunner::Clear() {
    for (auto& entry : entries_) entry.coroutine.destroy();
    entries_.clear();
}

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
    const Time& time = World::Current().GetTime();
    handle.promise().wakeTime = time.gameTime + seconds;
    handle.promise().suspendFrame = time.frameCount;
}

void NextFrame::await_suspend(Sequence::Handle handle) const {
    const Time& time = World::Current().GetTime();
    // Time 0 has passed already, so suspendFrame alone holds the sequence until the next frame.
    handle.promise().wakeTime = 0.0;
    handle.promise().suspendFrame = time.frameCount;
}

}  // namespace engine
