/*
 * A test fixture that runs the game's content in a world stepped by hand, 1/60 s at a time. SetUp
 * fixes the network state, installs the advertising client, registers the game and loads its first
 * scene. StartLevel then loads a level and fills control and hub, which the revival helpers
 * dereference, so it has to come before them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/ads/ScriptedAdsClient.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/content/GameSetup.h"
#include "game/content/LevelScene.h"
#include "game/frontend/Revival.h"
#include "game/frontend/ShopUIList.h"
#include "game/frontend/UIControl.h"
#include "game/player/PlayerController.h"
#include "tests/game/support/TempSave.h"

namespace game::testing {

// The game's own content on a fresh save, with a scripted advertising client and the network
// as the test sets it; "Menu", "Loading" and "Guide" stand in for the scenes buttons go to.
class PanelsFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        // The override belongs to no world and would outlast this test, so TearDown clears it.
        engine::NetworkReachability::SetOverride(true);
        ads = std::make_shared<engine::ScriptedAdsClient>(world);
        world.GetService<engine::AdsService>().SetClient(ads);
        RegisterGame(world, game::Setup{true, true});
        for (const char* name : {"Menu", "Loading", "Guide"}) {
            // These scenes build nothing: loading one only writes its name into loaded, where a
            // test can see which scene a button led to.
            world.Scenes().Register({name, [this, name](engine::World&) { loaded = name; }, {}});
        }
        world.LoadNow(FirstScene());
        world.Tick(kStep);
    }
    void TearDown() override { engine::NetworkReachability::SetOverride(std::nullopt); }

    void StartLevel(int level = 0) {
        SelectLevel(world, level);
        world.LoadNow(kLevelScene);
        world.Tick(kStep);
        control = GameControl::Instance();
        ASSERT_NE(control, nullptr);
        hub = UIControl::Current();
        ASSERT_NE(hub, nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(kStep);
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // loses none: 2.0 s gives 120.5, cut to 120 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool Click(const std::string& path) { return world.GetService<engine::UiSystem>().Click(path); }
    // An empty reference counts as not shown, and so does a button that is active itself under an
    // inactive parent.
    static bool Shown(const engine::Ref<engine::UiButton>& button) {
        return button && button->Owner().ActiveInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::Transform>& root) {
        return root && root->Owner().ActiveInHierarchy();
    }
    Revival& RevivalPanel() { return *hub->revivalUI->Owner().GetComponent<Revival>(); }
    // The hero's last life lost, then the panel the controller opens 2 s later.
    void LoseAndOpenRevival() {
        // The loop runs until the dead flag is set, so it does not depend on how many lives the
        // hero starts with.
        PlayerController& hero = *control->player;
        while (!hero.dead) hero.HealthStatus();
        Seconds(2.0);
        ASSERT_TRUE(Shown(hub->revivalUI));
    }

    // Declared before the world so that it is built first and destroyed last: the player database
    // exists for as long as the world does.
    TempSave save;
    engine::World world;
    std::shared_ptr<engine::ScriptedAdsClient> ads;
    std::string loaded;
    // Not owned; null until StartLevel has run.
    GameControl* control = nullptr;
    UIControl* hub = nullptr;
};

}  // namespace game::testing
