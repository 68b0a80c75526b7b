#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/World.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/content/EnemyModels.h"
#include "game/content/EnvironmentKit.h"
#include "game/content/HeroTemplate.h"
#include "game/content/Layers.h"
#include "game/data/DataComponents.h"

namespace game::test {

// The environment pieces of the kit, as assets/templates/pieces/ defines them.
inline const std::vector<std::string> kKitPieces{"Meadow",   "MeadowRocks", "PineGrove", "RampUp", "RampDown",
                                                 "StairsUp", "StairsDown",  "Bridge",    "Arena"};

// A headless world with the game's component types and every content template built, stepped
// by hand at 60 frames a second.
class ContentFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    ContentFixture() {
        engine::RegisterPhysicsComponents();
        engine::RegisterNavComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        engine::RegisterAnimComponents();
        RegisterDataComponents();
        RegisterBattleComponents();
        RegisterSceneryComponents();
        LoadEnvironmentPieces(world);
        BuildEnemyModels(world);
        BuildHeroTemplate(world);
    }

    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }

    engine::SceneObject& Spawn(const char* name, const engine::Vec3& position = engine::kVecZero) {
        return world.Instantiate(world.Templates().Get(name), position, engine::kQuatIdentity);
    }

    // The walkable ground's height under a point, by a ray from 3 m above it.
    std::optional<float> GroundAt(float x, float z, float above) {
        const auto hit = world.GetService<engine::PhysicsWorld>().Raycast({x, above + 3.0f, z}, -engine::kVecUp, 20.0f,
                                                                          layers::kWalkableMask);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }

    engine::World world;
};

}  // namespace game::test
