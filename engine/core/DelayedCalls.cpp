/*
 * Keeps pending calls in one flat list and runs those whose game time has come. RunDue first notes
 * which calls are due, then finds each again by its order number, because an operation may change
 * the list through Schedule or Cancel. Behaviours are held by id and looked up before each run, so
 * no pointer to one is kept between runs.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameClock.h"

namespace engine {

void DelayedCalls::Schedule(InstanceId behaviour, const std::string& operation, double now, float delay,
                            float period) {
    calls_.push_back(
        {behaviour, operation, now + std::max(0.0f, delay), std::max(0.0f, period), 0, nextOrder_++});
}

void DelayedCalls::Cancel(InstanceId behaviour, const std::string* operation) {
    std::erase_if(calls_, [&](const Call& call) {
        return call.behaviour == behaviour && (operation == nullptr || call.operation == *operation);
    });
}

bool DelayedCalls::IsPending(InstanceId behaviour, const std::string& operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.behaviour == behaviour && call.operation == operation;
    });
}

void DelayedCalls::RunDue(const GameClock& clock, const BehaviourLookup& find) {
    // A call scheduled while the loop below runs is not in this list and waits for the next
    // RunDue, even with delay 0.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Call& call : calls_) {
        if (clock.Reached(call.Due())) due.emplace_back(call.Due(), call.order);
    }
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t order = entry.second;
        // Look the call up again: an earlier call may have cancelled it.
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
        if (it == calls_.end()) continue;
        Behaviour* behaviour = find(it->behaviour);
        if (behaviour == nullptr) {
            calls_.erase(it);
            continue;
        }
        // Copied because erasing the call, or a Schedule made by the operation, can invalidate the
        // iterator.
        const std::string operation = it->operation;
        if (it->period > 0.0) {
            ++it->runs;
            // A frame longer than the period runs the call once and starts the count again.
            if (clock.Reached(it->Due())) {
                // With a first run due at 1.0 and period 0.5, a frame at 2.2 finds 1.5 already
                // passed, so the next run is due at 2.7.
                it->firstDue = clock.Now().gameTime + it->period;
                it->runs = 0;
            }
        } else {
            calls_.erase(it);
        }
        behaviour->CallOperation(operation);
    }
}

void DelayedCalls::DropDead(const BehaviourLookup& find) {
    std::erase_if(calls_, [&](const Call& call) { return find(call.behaviour) == nullptr; });
}

}  // namespace engine
