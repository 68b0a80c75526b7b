// One battle frame without drawing: behaviours, the crowd, animation, physics and contacts, with
// 20 and with 200 enemies of the game's own templates chasing a hero who keeps moving, on an
// open field and along a walled path.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleComponents.h"
#include "game/content/GameSetup.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyComponents.h"
#include "game/player/PlayerController.h"

namespace game::bench {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kPlayerLayer = 10;

// A flat 120 m field, the hero walking a circle of 10 m at 1.5 m/s (slower than any enemy) in its middle, and
// the enemies (four grunts to every rider) on rings 12 to 40 m out, all inside their chase radius.
struct Battle {
    // corridor: a path 16 m wide between walls 120 m long, as the pieces' cliffs line every
    // path, the enemies ahead of the hero along it, the hero walking an ellipse in it.
    explicit Battle(int enemies, bool corridor = false) : corridor_(corridor) {
        RegisterEnemyComponents();
        RegisterBattleComponents();
        world.GetService<engine::PhysicsWorld>().SetSettings(
            engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json")));
        LoadTemplateFiles(world, engine::AssetPath("templates/enemies"));
        {
            engine::World::BuildScope scope(world);
            engine::SceneObject& floor = world.CreateObject("Floor");
            floor.SetLayer(8);
            floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<engine::BoxCollider>().size = {120.0f, 1.0f, 120.0f};
            for (float side : {-1.0f, 1.0f}) {
                if (!corridor) break;
                engine::SceneObject& wall = world.CreateObject("Cliff");
                wall.SetLayer(9);
                wall.GetTransform().SetPosition({side * 9.0f, 2.0f, 0.0f});
                wall.AddComponent<engine::BoxCollider>().size = {4.0f, 4.0f, 120.0f};
            }
        }
        auto& surface = world.CreateObject("Navigation").AddComponent<engine::NavSurface>();
        surface.walkableLayers = 1u << 8;
        surface.obstacleLayers = 1u << 9;
        if (!surface.Bake()) throw std::runtime_error("the bench field did not bake");
        engine::World::BuildScope scope(world);
        hero = &world.CreateObject("Hero");
        hero->SetTag("Player");
        hero->SetLayer(kPlayerLayer);
        hero->AddComponent<PlayerController>();
        auto& body = hero->AddComponent<engine::CapsuleCollider>();
        body.radius = 0.35f;
        body.height = 1.8f;
        body.center = {0.0f, 0.9f, 0.0f};
        for (int i = 0; i < enemies; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
            const float radius = 12.0f + 28.0f * static_cast<float>(i % 17) / 16.0f;
            engine::Vec3 at(radius * std::sin(angle), 0.0f, radius * std::cos(angle));
            if (corridor)
                at = {-5.0f + static_cast<float>(i % 11), 0.0f, 12.0f + 0.3f * static_cast<float>(i)};
            const char* kind = i % 5 == 4 ? "Cavalry" : "Grunt";
            world.Instantiate(world.Templates().Get(kind), at, engine::LookRotation(-at));
        }
    }

    void Frame() {
        const double t = world.GetTime().gameTime;
        const float a = static_cast<float>(t) * 0.15f;
        const float across = corridor_ ? 3.0f : 10.0f;
        hero->GetTransform().SetPosition({across * std::sin(a), 0.0f, 10.0f * std::cos(a)});
        world.Tick(kStep);
    }

    engine::World world;
    engine::SceneObject* hero = nullptr;
    bool corridor_ = false;
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 180; ++i) battle.Frame();  // past the first paths and into the fight
    for (auto _ : state) battle.Frame();
    int near = 0;
    for (engine::SceneObject* root : battle.world.Roots()) {
        if (const auto* enemy = root->GetComponent<EnemyAI>()) near += enemy->distance < 4.0f ? 1 : 0;
    }
    state.counters["near"] = near;  // how many are at the hero, fighting, when timing ends
}
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"enemies", "corridor"})
    ->Args({20, 0})
    ->Args({200, 0})
    ->Args({20, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game::bench
