/*
 * Loads each shipped level into the real battle scene and compares the sun, the camera and the
 * piece renderers with the look held by the level's properties. SetUp registers the game and runs
 * one frame of the first scene; ForEachBattle then selects a level, loads the battle and ticks
 * once before it hands over the level number. The battles of one test share one world, so anything
 * a battle did to the templates would still be there for the second test to find.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/GameControl.h"
#include "game/content/GameSetup.h"
#include "game/content/LevelScene.h"
#include "game/content/Palette.h"
#include "game/data/LevelLook.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/TempSave.h"

namespace game::test {
namespace {

constexpr double kStep = 1.0 / 60.0;

// Every shipped level on the game's own battle scene: the sun, the camera and the placed pieces
// wear the look of the level's layout.
class LayoutLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGame(world, game::Setup{true, false});
        world.LoadNow(FirstScene());
        world.Tick(kStep);
    }

    // Each shipped level's battle in turn, once its first frame has run.
    template <class Visit>
    void ForEachBattle(Visit visit) {
        const int levels = static_cast<int>(CrossScene::Instance()->levelConfig->levels.size());
        for (int level = 0; level < levels; ++level) {
            // The level is selected before the load, so that the battle the visitor sees is the
            // one for this number; the tick gives the new scene its first frame.
            SelectLevel(world, level);
            world.LoadNow(kLevelScene);
            world.Tick(kStep);
            visit(level);
        }
    }

    // Declared before the world so that it is destroyed after it: the temporary save outlives the
    // scene objects.
    game::testing::TempSave save;
    engine::World world;
};

TEST_F(LayoutLookTest, TheBattleWearsItsLayoutsLookOnTheSunTheSkyAndThePieces) {
    ForEachBattle([&](int level) {
        const LevelLook* look = CrossScene::Instance()->levelProperties->look.get();
        // A fatal assertion returns from the lambda only, so the levels after this one are still
        // visited.
        ASSERT_NE(look, nullptr) << "level " << level << ": every shipped layout names a look";

        const engine::SceneObject* sun = world.Find("Sun");
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(sun->GetComponent<engine::Light>()->color, look->sunColor) << "level " << level;
        // Directions are compared instead of quaternions, because a quaternion and its negative
        // are the same turn but not equal values.
        const engine::Vec3 ahead = sun->GetTransform().Rotation() * engine::kVecForward;
        const engine::Vec3 wanted = engine::Euler(look->sunRotation) * engine::kVecForward;
        EXPECT_LT(glm::distance(ahead, wanted), 1e-4f) << "level " << level;
        const auto* camera = world.Find("Main Camera")->GetComponent<engine::Camera>();
        EXPECT_EQ(camera->fogColor, look->fogColor) << "level " << level;
        EXPECT_FLOAT_EQ(camera->fogStart, look->fogStart) << "level " << level;
        EXPECT_EQ(camera->skyTop, look->skyTop) << "level " << level;
        EXPECT_EQ(camera->ambientColor, look->ambientColor) << "level " << level;

        // Every drawn part of every piece whose material the look names has the look's colour.
        int recoloured = 0;
        for (const GameControl::GamePiece& piece : GameControl::Instance()->pieces) {
            for (auto* renderer : piece.piece->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                // A look names only some materials; a part whose material is not among them is
                // skipped and not counted.
                const auto colour = look->colors.find(renderer->material.name);
                if (colour == look->colors.end()) continue;
                EXPECT_EQ(renderer->material.color, colour->second)
                    << "level " << level << ": " << renderer->Owner().Name();
                ++recoloured;
            }
        }
        // Without this count the loop above would pass even if no material name matched. A look
        // with no colours has nothing to match, so it is exempt.
        if (!look->colors.empty()) {
            EXPECT_GT(recoloured, 0) << "level " << level;
        }
    });
}

// The pieces are shared templates: one layout's colours never reach another's battle.
TEST_F(LayoutLookTest, ATemplateKeepsItsOwnColoursWhateverALayoutWore) {
    // The visitor has nothing to do: loading and ticking each battle is what could have changed
    // the template.
    ForEachBattle([](int) {});
    const engine::SceneObject& meadow = world.Templates().Get("Meadow");
    const engine::SceneObject* grass = meadow.FindChild("grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->GetComponent<engine::MeshRenderer>()->material.color, palette::kGrass);
}

}  // namespace
}  // namespace game::test
