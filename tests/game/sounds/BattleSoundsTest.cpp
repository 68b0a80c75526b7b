/*
 * Tests the clips made from the recipes in assets/audio, and the way they reach the battle
 * controller. Each test builds its own World and reads clips through the Audio service or through
 * BattleSounds, so no state passes from one test to the next. The first test takes its list of
 * names from the recipe files themselves, which puts a new recipe under the same limits without a
 * change here. The others check the clip behind each controller field and the loop of the theme.
 */
#include "game/content/BattleSounds.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"

namespace game::testing {
namespace {

// The names of every sound the recipes in assets/audio make.
std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::AssetPath("audio"))) {
        // The folder may hold other files, so only those ending in .json are read as recipes.
        // Directory order is unspecified, so nothing may depend on the order of the names.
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
    // With no names the loop below would check nothing and still pass.
    ASSERT_FALSE(names.empty());
    ::testing::internal::CaptureStderr();
    for (const std::string& name : names) {
        const auto clip = audio.GetClip(name);
        EXPECT_GT(clip->Rms(), 0.02f) << name;
        // The added 1/32767 is one step of a 16-bit sample, so a peak of 0.9 that was rounded up
        // when stored still passes.
        EXPECT_LE(clip->Peak(), 0.9f + 1.0f / 32767.0f) << name << " leaves headroom when cues overlap";
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->Length(), 20.0) << name;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(BattleSoundsTest, TheControllerGetsEveryClipUnderItsFieldsNameAndTheBossFightTheTheme) {
    engine::World world;
    GameControl control;  // no object: only its clip fields matter here
    const BattleSounds sounds = BattleSounds::Get();
    sounds.AssignTo(control);
    const std::pair<const char*, BattleSounds::Clip> fields[] = {
        {"sfxHammerWhoosh", control.sfxHammerWhoosh},
        {"sfxThrowHammer", control.sfxThrowHammer},
        {"sfxCatchHammer", control.sfxCatchHammer},
        {"sfxHitBody", control.sfxHitBody},
        {"sfxHitGround", control.sfxHitGround},
        {"sfxLightningFall", control.sfxLightningFall},
        {"sfxLightningChain", control.sfxLightningChain},
        {"sfxEnemyWeaponHit", control.sfxEnemyWeaponHit},
        {"sfxArrowHit", control.sfxArrowHit},
        {"sfxArrowHitGround", control.sfxArrowHitGround},
        {"sfxMissileExplosion", control.sfxMissileExplosion},
        {"musicBegin", control.musicBegin},
        {"music", control.musicBossFight},
        {"sfxWin", control.sfxWin},
        {"sfxLose", control.sfxLose},
        {"music", sounds.music}};
    // Each clip's own name is compared with its label, so two swapped fields fail even though both
    // hold a clip. The label "music" stands twice because the boss fight's field and the source's
    // own member hold the theme.
    for (const auto& [name, clip] : fields) {
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
    }
    EXPECT_EQ(control.musicBossFight, sounds.music) << "one clip, read once";
}

TEST(BattleSoundsTest, TheThemeIsSixteenSecondsAndLoopsWithoutASeam) {
    engine::World world;
    const auto music = world.GetService<engine::Audio>().GetClip("music");
    EXPECT_NEAR(music->Length(), 16.0, 1e-3);
    const auto& s = music->Samples();
    float largestStep = 0.0f;
    // The largest difference between two neighbouring samples is the measure for the loop: the
    // jump from the last sample back to the first may be no larger.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep)
        << "the jump from the end to the start is an ordinary step";
    const auto tail = std::vector<float>(s.end() - 4410, s.end());
    EXPECT_GT(engine::SoundClip::FromSamples("tail", tail)->Rms(), 0.01f) << "sound right up to the end";
}

}  // namespace
}  // namespace game::testing
