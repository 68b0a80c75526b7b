/*
 * Gives the navigation tests a world with a floor and a surface, along with helpers that add boxes
 * and agents and advance time in fixed steps. Nothing is baked here: a test adds its obstacles
 * first, then calls Bake on the surface, and bakes again after changing the scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

inline constexpr double kDt = 1.0 / 60.0;
inline constexpr int kObstacleLayer = 9;

// A world with a 40 m square floor (top at y = 0) and a navigation surface, stepped by hand.
class NavFixture : public ::testing::Test {
protected:
    NavFixture() {
        RegisterPhysicsComponents();
        RegisterNavComponents();
        AddBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        surface = &world.CreateObject("Navigation").AddComponent<NavSurface>();
        // A bit mask by layer number: 1 << 9 is 512. The floor is on layer 0, so it does not count
        // as an obstacle.
        surface->obstacleLayers = 1u << kObstacleLayer;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(kDt);
    }

    // The position is the box's middle, so a box of height h stands on the floor when its centre
    // is at y = h / 2.
    SceneObject& AddBox(const std::string& name, const Vec3& centre, const Vec3& size, int layer = 0,
                        bool trigger = false) {
        World::BuildScope scope(world);
        SceneObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(centre);
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return object;
    }

    NavAgent& AddAgent(const std::string& name, const Vec3& feet) {
        World::BuildScope scope(world);
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(feet);
        return object.AddComponent<NavAgent>();
    }

    World world;
    // Must stay below world, since members are initialised in order of declaration and this
    // reference is taken from it.
    NavWorld& nav = world.GetService<NavWorld>();
    NavSurface* surface = nullptr;
};

}  // namespace engine::test
