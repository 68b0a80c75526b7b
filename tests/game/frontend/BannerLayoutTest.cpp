#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/frontend/AdsRequests.h"
#include "game/frontend/UIControl.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

// The advertising banner at the top of the screen, as the local advertising client shows it,
// over every screen that a banner can stand on: nothing a player reads or presses lies under it.
class BannerLayoutTest : public test::FlowFixture {
protected:
    void SetUp() override { engine::NetworkReachability::SetOverride(true); }
    void TearDown() override { engine::NetworkReachability::SetOverride(std::nullopt); }

    void ShowBanner() {
        CrossScene::Instance()->canShowBanner = true;
        CurrentAds()->RequestBanner();
        Step(1.5);
    }
    static std::string PathOf(const engine::SceneObject& object) {
        std::string path = object.Name();
        for (const engine::SceneObject* at = object.Parent(); at != nullptr; at = at->Parent())
            path = at->Name() + "/" + path;
        return path;
    }
    // A button, a text with something to read, or a panel's body.
    static bool Matters(const engine::SceneObject& object) {
        if (const auto* button = object.GetComponent<engine::UiButton>();
            button != nullptr && button->IsActiveAndEnabled())
            return true;
        if (const auto* text = object.GetComponent<engine::UiText>();
            text != nullptr && text->IsActiveAndEnabled() && !text->text.empty())
            return true;
        const auto* image = object.GetComponent<engine::UiImage>();
        return image != nullptr && image->IsActiveAndEnabled() && image->sprite != nullptr &&
               image->sprite->Name() == "UiPanel";
    }
    // What the banner covers on the screen below `screen` (a root's path), at a screen size.
    std::vector<std::string> Covered(const std::string& screen, engine::Vec2 size) {
        auto& ui = world.GetService<engine::UiSystem>();
        ui.SetScreen(size, {{0.0f, 0.0f}, size});
        ui.Layout();
        const engine::UiSystem::Node* strip = nullptr;
        for (const engine::UiSystem::Node& node : ui.Nodes()) {
            if (node.object->IsAlive() && node.object->ActiveInHierarchy() &&
                PathOf(*node.object) == "AdBanner/Strip")
                strip = &node;
        }
        if (strip == nullptr) return {"no banner shows"};
        std::vector<std::string> covered;
        for (const engine::UiSystem::Node& node : ui.Nodes()) {
            const std::string path = PathOf(*node.object);
            if (!node.object->ActiveInHierarchy() || path.rfind(screen + "/", 0) != 0 ||
                !Matters(*node.object))
                continue;
            const engine::UiBox& a = node.rect;
            // Nor does anything touch it: a few units of air all round.
            constexpr float kAir = 16.0f;
            const engine::UiBox b{strip->rect.min - engine::Vec2(kAir),
                                  strip->rect.size + engine::Vec2(2.0f * kAir)};
            const bool meets =
                a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
            if (meets) covered.push_back(path);
        }
        return covered;
    }
    void ExpectNothingCovered(const std::string& screen) {
        for (const engine::Vec2 size : {engine::Vec2(1280, 720), engine::Vec2(2340, 1080),
                                        engine::Vec2(1024, 768), engine::Vec2(2400, 1080)}) {
            EXPECT_EQ(Covered(screen, size), std::vector<std::string>{})
                << screen << " at " << size.x << "x" << size.y;
        }
    }
};

// The shop's TUTORIAL button opens the training ground with a banner up: the training is a fight,
// and no banner stands over one.
TEST_F(BannerLayoutTest, TheTutorialTakesTheBannerDownLikeABattle) {
    Open("Menu");
    ShowBanner();
    ASSERT_EQ(Covered("Menu", engine::Vec2(1280, 720)), std::vector<std::string>{}) << "the banner shows";
    world.LoadNow("Guide");
    Step(0.5);
    EXPECT_EQ(Covered("GuideUI", engine::Vec2(1280, 720)), std::vector<std::string>{"no banner shows"});
}

TEST_F(BannerLayoutTest, TheMenuAndItsMoreGamesScreenLieBelowTheBanner) {
    Open("Menu");
    ShowBanner();
    ExpectNothingCovered("Menu");
    ASSERT_TRUE(world.GetService<engine::UiSystem>().Click("Menu/Links/MoreGames"));
    Step(0.1);
    ExpectNothingCovered("Menu/MoreGames");
}

TEST_F(BannerLayoutTest, TheBattlesPanelsLieBelowTheBanner) {
    const std::vector<std::pair<const char*, std::function<void(UIControl&)>>> panels = {
        {"BattleUI/Shop", [](UIControl& hub) { hub.ShowShop(); }},
        {"BattleUI/Revival", [](UIControl& hub) { hub.ShowRevival(); }},
        {"BattleUI/Pause", [](UIControl& hub) { hub.OpenPause(); }},
    };
    for (const auto& [root, open] : panels) {
        SCOPED_TRACE(root);
        world.LoadNow(FirstScene());
        SelectLevel(world, 0);
        world.LoadNow("Level");
        Step(0.5);
        UIControl* hub = UIControl::Current();
        ASSERT_NE(hub, nullptr);
        open(*hub);
        ShowBanner();
        ExpectNothingCovered(root);
    }
}

}  // namespace
}  // namespace game
