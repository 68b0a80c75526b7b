#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/GameControl.h"
#include "game/content/GameSetup.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyComponents.h"
#include "game/player/PlayerController.h"
#include "tests/game/support/EnemyKinds.h"

namespace game::test {

inline constexpr int kPlayerWeaponLayer = 12;
inline constexpr int kObstacleLayer = 9;

// A 80 m square floor with a baked navigation mesh, the hero (tagged "Player") at the origin, a
// battle controller that only counts kill reports (it never starts), and the game's enemy
// templates. Stepped by hand at 60 frames a second.
class EnemyFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    EnemyFixture() {
        RegisterEnemyComponents();
        RegisterBattleComponents();
        LoadTemplateFiles(world, engine::AssetPath("templates/enemies"));
        {
            engine::World::BuildScope scope(world);
            engine::SceneObject& floor = world.CreateObject("Floor");
            floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<engine::BoxCollider>().size = {80.0f, 1.0f, 80.0f};
        }
        auto& surface = world.CreateObject("Navigation").AddComponent<engine::NavSurface>();
        surface.walkableLayers = 1u;
        EXPECT_TRUE(surface.Bake());
        engine::SceneObject& hero = world.CreateObject("Hero");
        hero.SetTag("Player");
        player = &hero.AddComponent<PlayerController>();
    }

    // The controller that counts reports; without it enemies die unreported.
    GameControl& AddController() {
        auto& control = world.CreateObject("GameControl").AddComponent<GameControl>();
        control.SetEnabled(false);  // created, so it is the instance, but never started
        return control;
    }

    // An enemy from its template at feet, turned to yaw degrees (180 faces the hero from +z).
    EnemyAI& Spawn(const std::string& kind, const engine::Vec3& feet, float yaw = 180.0f) {
        engine::SceneObject& enemy =
            world.Instantiate(world.Templates().Get(kind), feet, engine::Euler(0.0f, yaw, 0.0f));
        return *enemy.GetComponent<EnemyAI>();
    }

    // The kinds, those that pass the filter when there is one (see EnemyKinds).
    std::vector<std::string> Kinds(const std::function<bool(const EnemyAI&)>& filter = {}) {
        return test::EnemyKinds(world, filter);
    }

    // A trigger of the hero's kind touching the enemy at the next physics step.
    engine::SceneObject& Strike(const EnemyAI& enemy, const std::string& tag, float dz = 0.0f,
                                float height = 1.0f) {
        engine::World::BuildScope scope(world);
        engine::SceneObject& weapon = world.CreateObject(tag);
        weapon.SetTag(tag);
        weapon.SetLayer(kPlayerWeaponLayer);
        weapon.GetTransform().SetPosition(enemy.GetTransform().Position() + engine::Vec3(0.0f, height, dz));
        auto& sphere = weapon.AddComponent<engine::SphereCollider>();
        sphere.radius = 0.3f;
        sphere.isTrigger = true;
        return weapon;
    }

    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    void Frame() { world.Tick(kStep); }
    double Now() const { return world.GetTime().gameTime; }

    static engine::Animator& Anim(const EnemyAI& enemy) {
        return *enemy.Owner().GetComponent<engine::Animator>();
    }
    static engine::NavAgent& Agent(const EnemyAI& enemy) {
        return *enemy.Owner().GetComponent<engine::NavAgent>();
    }
    // The state the animator is in or blending into.
    static std::string StateOf(const EnemyAI& enemy) {
        const engine::Animator& anim = Anim(enemy);
        const auto next = anim.NextState();
        return std::string(next.IsValid() ? next.name : anim.CurrentState().name);
    }

    engine::World world;
    PlayerController* player = nullptr;
};

}  // namespace game::test
