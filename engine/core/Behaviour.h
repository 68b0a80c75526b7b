#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {

class Collider;
class Behaviour;

// The operations of a behaviour class that may be called by name: by delayed calls and by
// animation events. An operation takes no argument or an optional int argument.
class OperationList {
public:
    using Invoker = std::function<void(Behaviour&, std::optional<int>)>;

    template <class T>
    class Builder {
    public:
        explicit Builder(OperationList& list) : list_(list) {}
        Builder& Add(std::string name, void (T::*operation)()) {
            list_.entries_.push_back({std::move(name), [operation](Behaviour& b, std::optional<int>) {
                                          (static_cast<T&>(b).*operation)();
                                      }});
            return *this;
        }
        // An animation event's int reaches it; a delayed call passes 0.
        Builder& Add(std::string name, void (T::*operation)(int)) {
            list_.entries_.push_back({std::move(name), [operation](Behaviour& b, std::optional<int> arg) {
                                          (static_cast<T&>(b).*operation)(arg.value_or(0));
                                      }});
            return *this;
        }

    private:
        OperationList& list_;
    };

    const Invoker* Find(std::string_view name) const;
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string name;
        Invoker invoke;
    };
    std::vector<Entry> entries_;
};

// A script component. On top of Component's lifecycle:
// - Start: once, before the first Update; a behaviour created during a frame starts in the next one.
// - Update and LateUpdate: every frame while enabled and active, and the time scale is above 0.
// - OnTriggerContact: when one of its object's colliders begins to overlap another (see physics).
// Delayed calls count game time, keep running while the behaviour is disabled or inactive, and die with it.
class Behaviour : public Component {
public:
    // Calls the named operation now. Returns false when the class has no operation of that name.
    bool CallOperation(std::string_view name, std::optional<int> argument = std::nullopt);
    bool HasOperation(std::string_view name) const { return Operations().Find(name) != nullptr; }

    // Delayed calls by operation name, in game seconds. Naming an unknown operation is a
    // programming error and throws std::logic_error.
    void CallLater(const std::string& operation, float delay);
    void CallRepeating(const std::string& operation, float firstDelay, float period);
    void CancelCalls(const std::string& operation);  // every pending call of that name
    void CancelAllCalls();
    bool IsCallPending(const std::string& operation) const;

    // Timed sequences; the first step runs inside StartSequence.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    virtual void OnTriggerContact(Collider& other) {}

    virtual const OperationList& Operations() const;

protected:
    Behaviour() = default;
    // A copy starts fresh: not started, not listed for updates.
    Behaviour(const Behaviour& other) : Component(other) {}

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

private:
    friend class World;
    bool started_ = false;
    bool listed_ = false;            // in the world's update list (or about to join it)
    std::uint64_t updateOrder_ = 0;  // creation sequence, breaks ties between equal execution orders
};

// Gives a behaviour class its Clone and its operation list. The class may declare
//   static void DeclareOperations(OperationList::Builder<Derived>& ops);
// to list the operations that can be called by name.
template <class Derived, class Base = Behaviour>
class BehaviourOf : public ComponentOf<Derived, Base> {
public:
    const OperationList& Operations() const override {
        static const OperationList list = [] {
            OperationList built;
            if constexpr (requires(OperationList::Builder<Derived> & b) { Derived::DeclareOperations(b); }) {
                OperationList::Builder<Derived> builder(built);
                Derived::DeclareOperations(builder);
            }
            return built;
        }();
        return list;
    }

protected:
    using ComponentOf<Derived, Base>::ComponentOf;
};

}  // namespace engine
