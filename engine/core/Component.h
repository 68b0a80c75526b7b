#pragma once

#include <memory>

#include "engine/core/InstanceId.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// A part of a scene object. Lifecycle, driven by the world:
// - OnCreate: once, when the owner is first active in the hierarchy (at creation if it is).
//   Every component of the objects created together already exists by then.
// - OnEnable / OnDisable: each time the component becomes enabled-and-active / stops being so.
// - OnDestroy: once, when the component or its object is destroyed, right after OnDisable.
// Components are copied when a template is instantiated: the copy constructor copies the
// fields; runtime state (library handles, registrations) is rebuilt in OnEnable.
class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    InstanceId Id() const { return id_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return live_; }
    // False from the moment it (or its object) is destroyed.
    bool IsAlive() const;

    // Lower runs first for OnCreate, Start and Update among components of one frame. Default 0.
    virtual int ExecutionOrder() const { return 0; }

    // A copy with the same field values, not yet attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component() = default;
    // Copies what the designer set (the enabled flag); identity and lifecycle state start fresh.
    Component(const Component& other) : enabled_(other.enabled_) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    InstanceId id_ = 0;
    bool enabled_ = true;
    bool created_ = false;    // OnCreate has run
    bool live_ = false;       // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;  // OnDestroy has run
};

// Gives a component class its Clone through its copy constructor:
// class Collider : public ComponentOf<Collider> { ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

}  // namespace engine
