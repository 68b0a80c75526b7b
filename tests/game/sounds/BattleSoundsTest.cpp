/*
 * Checks the game's sounds through the engine's audio service, with a world built afresh in each
 * test. The first test walks the recipe files for names and measures the clip behind each one. The
 * second loads the level scene and reads the controller's clip fields through the component
 * registry. The third compares samples of the music clip with one another, so it needs no
 * reference recording.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"
#include "game/content/GameSetup.h"
#include "game/content/LevelScene.h"
#include "tests/game/support/TempSave.h"

namespace game::testing {
namespace {

// The names of every sound the recipes in assets/audio make.
std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    // Looks only at files directly in the folder, in no fixed order, so nothing below may depend
    // on the order of the names.
    for (const auto& entry : std::filesystem::directory_iterator(engine::AssetPath("audio"))) {
        if (entry.path().extension() != ".json") continue;
        for (const auto& recipe : engine::LoadSoundRecipes(entry.path())) names.push_back(recipe.name);
    }
    return names;
}

// These read the clips this build made from the game's recipes, as the game does.
TEST(BattleSoundsTest, EverySoundOfTheRecipesIsBuiltAudibleUnderTheCeilingAndReadsWithoutANotice) {
    engine::World world;
    auto& audio = world.GetService<engine::Audio>();
    const std::vector<std::string> names = RecipeNames();
    // With no names the loop below would pass without checking a single clip.
    ASSERT_FALSE(names.empty());
    ::testing::internal::CaptureStderr();
    for (const std::string& name : names) {
        const auto clip = audio.GetClip(name);
        EXPECT_GT(clip->Rms(), 0.02f) << name;
        // The allowance is one step of a 16-bit sample, about 0.00003, so a peak of 0.9 rounded up
        // when stored still passes.
        EXPECT_LE(clip->Peak(), 0.9f + 1.0f / 32767.0f) << name << " leaves headroom when cues overlap";
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->Length(), 20.0) << name;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The battle's cues are clip fields of its controller, set in the scene's file: none is left out.
TEST(BattleSoundsTest, TheBattleSceneGivesTheControllerEveryClipItPlays) {
    // Declared before the world so that it is destroyed after it: the player database is there for
    // as long as the world's objects are.
    const TempSave save;
    engine::World world;
    RegisterGame(world, game::Setup{true, false});
    world.LoadNow(FirstScene());
    SelectLevel(world, 0);
    world.LoadNow(kLevelScene);
    world.Tick(1.0 / 60.0);
    const GameControl* control = GameControl::Instance();
    ASSERT_NE(control, nullptr);
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(*control);
    ASSERT_NE(type, nullptr);
    int clips = 0;
    for (const engine::FieldTable::Field& field : type->fields.Fields()) {
        // Fields are picked by the start of their names, so a new "sfx" or "music" field is
        // covered without a change here.
        if (!field.name.starts_with("sfx") && !field.name.starts_with("music")) continue;
        ++clips;
        EXPECT_TRUE(field.dump(*control).is_string()) << field.name << " has no clip";
    }
    // Fails if the prefixes match no field, when the loop would have checked nothing.
    EXPECT_GT(clips, 0);
    ASSERT_NE(control->musicBossFight, nullptr);
    EXPECT_EQ(control->musicBossFight->Name(), "music") << "the boss fight plays the theme";
}

TEST(BattleSoundsTest, TheThemeIsSixteenSecondsAndLoopsWithoutASeam) {
    engine::World world;
    const auto music = world.GetService<engine::Audio>().GetClip("music");
    EXPECT_NEAR(music->Length(), 16.0, 1e-3);
    const std::size_t n = music->FrameCount();
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < n; ++i)
        largestStep = std::max(largestStep, std::abs(music->Sample(i) - music->Sample(i - 1)));
    // If the largest step between neighbours were 0.2, a seam of 0.15 would pass and one of 0.3
    // would fail.
    EXPECT_LE(std::abs(music->Sample(0) - music->Sample(n - 1)), largestStep)
        << "the jump from the end to the start is an ordinary step";
    std::vector<float> tail;
    // Takes the last 4410 frames; n is unsigned, so the clip must be at least that long.
    for (std::size_t i = n - 4410; i < n; ++i) tail.push_back(music->Sample(i));
    EXPECT_GT(engine::SoundClip::FromSamples("tail", tail)->Rms(), 0.01f) << "sound right up to the end";
}

}  // namespace
}  // namespace game::testing
