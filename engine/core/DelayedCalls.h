#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/InstanceId.h"

namespace engine {

class Behaviour;
class GameClock;

// The pending delayed calls of a world's behaviours, by operation name, in game time.
// A repeating call keeps its period exactly: its n-th run is due at first + n * period.
class DelayedCalls {
public:
    // Finds a live behaviour by id; nullptr once it is gone (its calls are then dropped).
    using BehaviourLookup = std::function<Behaviour*(InstanceId)>;

    // delay and period in game seconds; negatives count as 0; period 0 runs once.
    void Schedule(InstanceId behaviour, const std::string& operation, double now, float delay, float period);
    // Every pending call of the behaviour, or only those of one operation.
    void Cancel(InstanceId behaviour, const std::string* operation);
    bool IsPending(InstanceId behaviour, const std::string& operation) const;
    // Runs the calls due by now, earliest first, ties in order of scheduling. A call may
    // schedule or cancel others; one cancelled meanwhile does not run.
    void RunDue(const GameClock& clock, const BehaviourLookup& find);
    // Drops the calls of behaviours that are gone.
    void DropDead(const BehaviourLookup& find);

private:
    struct Call {
        InstanceId behaviour;
        std::string operation;
        double firstDue;      // game time of the first run
        double period;        // seconds; 0: once
        std::int64_t runs;    // runs so far
        std::uint64_t order;  // scheduling sequence
        double Due() const { return firstDue + period * static_cast<double>(runs); }
    };
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
