/*
 * Lets a behaviour schedule named operations and run sequences. Nothing pending is stored in the
 * behaviour: calls go to the world's Calls() and sequences to its Sequences(), both filed under
 * the behaviour's Id().
 */
#include "engine/core/Behaviour.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// The first match wins if a name was added twice. The result points into entries_, so adding to
// the list can invalidate it.
const OperationList::Invoker* OperationList::Find(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) return &entry.invoke;
    }
    return nullptr;
}

const OperationList& Behaviour::Operations() const {
    static const OperationList none;
    return none;
}

bool Behaviour::CallOperation(std::string_view name, std::optional<int> argument) {
    const OperationList::Invoker* invoke = Operations().Find(name);
    if (invoke == nullptr) return false;
    (*invoke)(*this, argument);
    return true;
}

void Behaviour::CallLater(const std::string& operation, float delay) {
    // A period of 0 stands for a single call.
    CallRepeating(operation, delay, 0.0f);
}

void Behaviour::CallRepeating(const std::string& operation, float firstDelay, float period) {
    // Checked when scheduling, so a misspelt name fails where it was written rather than after the
    // delay.
    if (!HasOperation(operation)) {
        throw std::logic_error("no operation named \"" + operation + "\" can be called on " + Owner().Name());
    }
    World& world = GetWorld();
    world.Calls().Schedule(Id(), operation, world.GetTime().gameTime, firstDelay, period);
}

void Behaviour::CancelCalls(const std::string& operation) {
    GetWorld().Calls().Cancel(Id(), &operation);
}
void Behaviour::CancelAllCalls() {
    // The null name covers every operation of this behaviour.
    GetWorld().Calls().Cancel(Id(), nullptr);
}
bool Behaviour::IsCallPending(const std::string& operation) const {
    return GetWorld().Calls().IsPending(Id(), operation);
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    // A behaviour out of play cannot run a sequence: it would be stopped at once anyway.
    if (!IsAlive() || !Owner().ActiveInHierarchy()) return 0;
    return GetWorld().Sequences().Start(Id(), std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    GetWorld().Sequences().Stop(handle);
}
void Behaviour::StopAllSequences() {
    GetWorld().Sequences().StopAllOf(Id());
}

}  // namespace engine
