/*
 * Supplies physics tests with a world that moves on only when they call Step, builders for box and
 * sphere objects, a contact recorder and a vector comparison. A test usually adds objects, steps,
 * and then reads transforms, the log or the physics service.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

inline constexpr double kDt = 1.0 / 60.0;

// Records every trigger contact its object receives, by the other collider's object name.
class ContactLog : public BehaviourOf<ContactLog> {
public:
    // Kept in order of arrival with repeats, so a test can tell one report from two.
    std::vector<std::string> contacts;
    void OnTriggerContact(Collider& other) override { contacts.push_back(other.Owner().Name()); }
};

// A world with a physics service, stepped by hand at 60 frames a second.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { RegisterPhysicsComponents(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(kDt);
    }

    // The size is the full edge length: a box 1 high at y = -0.5 has its top at y = 0.
    SceneObject& AddBox(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                        bool trigger = false, SceneObject* parent = nullptr) {
        World::BuildScope scope(world);  // joins the physics world with its fields set
        SceneObject& object = world.CreateObject(name, parent);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return object;
    }

    SceneObject& AddSphere(const std::string& name, const Vec3& position, float radius, bool trigger = false,
                           SceneObject* parent = nullptr) {
        // Held until the return, so radius and trigger flag are set before the sphere joins.
        World::BuildScope scope(world);
        SceneObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return object;
    }

    World world;
    // Must stay declared after world, since members are initialised in that order and this one is
    // fetched from it.
    PhysicsWorld& physics = world.GetService<PhysicsWorld>();
};

// Compares axis by axis, not by distance, so a tolerance of 0 demands equal components.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::test
