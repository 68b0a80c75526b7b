#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/EnvironmentKit.h"
#include "game/content/GameSetup.h"
#include "game/content/HeroTemplate.h"
#include "game/content/Layers.h"
#include "game/frontend/UiLooksFile.h"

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
        RegisterContentTypes();
        UseUiLooks(engine::AssetPath("ui/looks.json"));
        LoadTemplateFiles(world, engine::AssetPath("templates"));
    }

    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }

    engine::SceneObject& Spawn(const char* name, const engine::Vec3& position = engine::kVecZero) {
        return world.Instantiate(world.Templates().Get(name), position, engine::kQuatIdentity);
    }

    // The walkable ground's height under a point, by a ray from 3 m above it.
    std::optional<float> GroundAt(float x, float z, float above) {
        const auto hit = world.GetService<engine::PhysicsWorld>().Raycast(
            {x, above + 3.0f, z}, -engine::kVecUp, 20.0f, layers::kWalkableMask);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }

    engine::World world;
};

}  // namespace game::test
