/*
 * Checks the texts and charge icons of the HUD by building the few objects it needs by hand
 * instead of loading a battle. The first tick lets the HUD fill itself from the level catalogue
 * and the save; after that the tests call its update methods directly and read the text back.
 * Values that the first tick should show must therefore be put in the save before it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/data/Levels.h"
#include "game/frontend/HUD.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/TempSave.h"

namespace game {
namespace {

// A HUD with its texts and icons and a catalogue of 20 levels, with no battle around it.
class HUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The CrossScene and its catalogue are made before the HUD, whose level text takes both
        // the current level and the total from them.
        engine::SceneObject& state = world.CreateObject("CrossScene");
        auto& crossScene = state.AddComponent<CrossScene>();
        auto levels = std::make_shared<Levels>();
        // Default levels are enough, as only their number is displayed: it is the 20 in "Level
        // 1/20".
        levels->levels.resize(20);
        crossScene.levelConfig = levels;
        engine::SceneObject& root = world.CreateObject("HUD");
        hud = &root.AddComponent<HUD>();
        hud->txtLive = Text(root, "Lives");
        hud->txtCoins = Text(root, "Coins");
        hud->txtLevel = Text(root, "Level");
        engine::SceneObject& lightning = world.CreateObject("Lightning", &root);
        hud->iconLightning = engine::Ref<engine::Transform>(lightning.GetTransform());
        hud->txtLightning = Text(lightning, "Count");
        engine::SceneObject& thunder = world.CreateObject("Thunder", &root);
        hud->iconThunder = engine::Ref<engine::Transform>(thunder.GetTransform());
        hud->txtThunder = Text(thunder, "Count");
    }
    engine::Ref<engine::UiText> Text(engine::SceneObject& parent, const char* name) {
        auto& text = world.CreateObject(name, &parent).AddComponent<engine::UiText>();
        // The dash marks a text that nobody has written yet, so a test can tell an untouched text
        // from an updated one.
        text.text = "-";
        return engine::Ref<engine::UiText>(text);
    }

    engine::World world;
    testing::TempSave save;
    HUD* hud = nullptr;
};

TEST_F(HUDTest, LivesCoinsAndTheLevelReadAsTheyShould) {
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(hud->txtLevel->text, "Level 1/20");
    EXPECT_EQ(hud->txtCoins->text, "-") << "the content's text stays until the first coin";
    hud->UpdateLives(0);
    EXPECT_EQ(hud->txtLive->text, "0x");
    hud->UpdateLives(1);
    EXPECT_EQ(hud->txtLive->text, "1x");
    hud->UpdateCoins(15);
    EXPECT_EQ(hud->txtCoins->text, "15");
    // The argument counts from zero while the text counts from one, so 2 reads as level 3.
    hud->UpdateLevelText(2);
    EXPECT_EQ(hud->txtLevel->text, "Level 3/20");
}

TEST_F(HUDTest, AChargeIconHidesWithNoChargesAndComesBackWithTheCount) {
    // One charge is empty and the other is not, so a single tick covers both the hidden and the
    // visible case.
    save.Data().lightning = 0;
    save.Data().thunder = 2;
    world.Tick(1.0 / 60.0);
    EXPECT_FALSE(hud->iconLightning->Owner().ActiveSelf());
    EXPECT_EQ(hud->txtLightning->text, "-") << "the count of a hidden icon is left alone";
    EXPECT_TRUE(hud->iconThunder->Owner().ActiveSelf());
    EXPECT_EQ(hud->txtThunder->text, "2");
    save.Data().lightning = 5;
    // Going from 0 to 5 must both show the icon again and replace the dash that was left in its
    // text.
    hud->UpdateLightingUI();
    EXPECT_TRUE(hud->iconLightning->Owner().ActiveSelf());
    EXPECT_EQ(hud->txtLightning->text, "5");
}

}  // namespace
}  // namespace game
