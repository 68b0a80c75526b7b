/*
 * Measures the shipped panels and menu as the UI system lays them out, without comparing pictures
 * of the screen. A test brings up a panel, lets the frames it needs pass, has the layout computed
 * and then compares boxes in canvas units. The boxes are those of the last layout, so a change of
 * panel calls for a new one before anything is read. Two further tests look at the pictures
 * themselves: the icons of the games list and the pixels of the coin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/frontend/GamesItemUI.h"
#include "tests/game/frontend/FlowFixture.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

// The search starts at the parent, so a text on the same object as the button does not count as
// its label.
bool InsideAButton(const engine::SceneObject& object) {
    for (const engine::SceneObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        if (at->GetComponent<engine::UiButton>() != nullptr) return true;
    }
    return false;
}

// Every shown label of a button whose text comes closer than `air` (canvas units) to its sides.
std::vector<std::string> CrampedLabels(engine::World& world, float air) {
    auto& ui = world.GetService<engine::UiSystem>();
    // Brings the boxes up to date, so callers need not lay out the screen before asking.
    ui.Layout();
    std::vector<std::string> cramped;
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        const auto* text = node.object->GetComponent<engine::UiText>();
        if (text == nullptr || !text->IsActiveAndEnabled() || text->text.empty() ||
            !InsideAButton(*node.object))
            continue;
        // The outline widens the text on both sides. With 16 units of air, a text 100 wide with an
        // outline of 2 needs 100 + 4 + 32 = 136 units; a box of exactly 136 passes. The box is the
        // label's own, not the button's.
        const float width =
            engine::Font::Get(text->font).Measure(text->text, engine::UiText::PixelSize(text->fontSize)) +
            2.0f * text->outlineWidth;
        if (width + 2.0f * air > node.rect.size.x) cramped.push_back(text->text);
    }
    return cramped;
}

// Reads the last layout without renewing it, so Layout() has to come first. An unknown path
// records a failure and gives an empty box, and the test runs on.
engine::UiBox RectOf(engine::World& world, const std::string& path) {
    const engine::SceneObject* object = world.Find(path);
    EXPECT_NE(object, nullptr) << path;
    for (const engine::UiSystem::Node& node : world.GetService<engine::UiSystem>().Nodes()) {
        if (node.object == object) return node.rect;
    }
    return {};
}

// The look of the shipped battle panels as laid out: labels with room in their buttons, a row
// of buttons that closes up when one hides, the two skills in one order everywhere.
class PanelLayoutTest : public testing::PanelsFixture {
protected:
    engine::UiSystem& Ui() { return world.GetService<engine::UiSystem>(); }
    engine::UiBox Rect(const std::string& path) { return RectOf(world, path); }
};

// The menu and its more-games screen.
class MenuLayoutTest : public test::FlowFixture {};

TEST_F(PanelLayoutTest, NoLabelTouchesTheEdgesOfItsButton) {
    save.Data().coins = 500;  // every revival and shop button shows
    StartLevel(0);
    UIControl& panels = *hub;
    panels.ShowRevival();
    Frames(2);
    EXPECT_EQ(CrampedLabels(world, 16.0f), std::vector<std::string>{}) << "the revival";
    // Only active labels are measured, so hiding this panel keeps its labels out of the shop's
    // result.
    panels.revivalUI->Owner().SetActive(false);
    panels.ShowShop();
    Frames(2);
    EXPECT_EQ(CrampedLabels(world, 16.0f), std::vector<std::string>{}) << "the shop";
    panels.shopUI->Owner().SetActive(false);
    panels.OpenPause();
    EXPECT_EQ(CrampedLabels(world, 16.0f), std::vector<std::string>{}) << "the pause panel";
}

TEST_F(MenuLayoutTest, NoLabelTouchesTheEdgesOfItsButton) {
    Open("Menu");
    Step(0.1);
    EXPECT_EQ(CrampedLabels(world, 16.0f), std::vector<std::string>{});
}

TEST_F(PanelLayoutTest, TheRevivalsShownButtonsStandCentredWithOrWithoutTheCoins) {
    // With 500 coins all three buttons show; with none the coin button hides and the other two
    // have to close up.
    for (const int coins : {500, 0}) {
        SCOPED_TRACE(coins);
        save.Data().coins = coins;
        StartLevel(0);
        hub->ShowRevival();
        Frames(2);
        Ui().Layout();
        // Both bounds start far outside the canvas, so the first shown button replaces them.
        float left = 1e9f;
        float right = -1e9f;
        int shown = 0;
        for (const char* name : {"Coins", "Ads", "NoThanks"}) {
            const std::string path = std::string("BattleUI/Revival/Panel/") + name;
            if (!world.Find(path)->ActiveInHierarchy()) continue;
            const engine::UiBox box = Rect(path);
            left = std::min(left, box.min.x);
            right = std::max(right, box.Max().x);
            ++shown;
        }
        EXPECT_EQ(shown, coins > 0 ? 3 : 2);
        // The middle of the row is halfway between its outer edges: buttons from 100 to 300 and
        // from 340 to 540 give 320, which must lie within one unit of the panel's centre.
        EXPECT_NEAR((left + right) * 0.5f, Rect("BattleUI/Revival/Panel").Center().x, 1.0f);
    }
}

TEST_F(PanelLayoutTest, TheBoltComesBeforeTheCloudOnTheHudTheShopAndTheButtons) {
    StartLevel(0);
    Frames(2);
    Ui().Layout();
    EXPECT_LT(Rect("BattleUI/HUD/Lightning").min.x, Rect("BattleUI/HUD/Thunder").min.x);
    EXPECT_LT(Rect("TouchControls/Chain").min.x, Rect("TouchControls/Storm").min.x)
        << "chain: bolt; storm: cloud";
    hub->OpenPause();
    // The panel has just opened, so its boxes need a new layout before they are compared.
    Ui().Layout();
    EXPECT_LT(Rect("BattleUI/Pause/Panel/Lightning").min.x, Rect("BattleUI/Pause/Panel/Thunder").min.x);
    hub->ClosePause();
    hub->ShowShop();
    Frames(2);
    Ui().Layout();
    EXPECT_LT(Rect("BattleUI/Shop/Panel/Lightning").min.x, Rect("BattleUI/Shop/Panel/Thunder").min.x);
}

TEST_F(MenuLayoutTest, TheMoreGamesListHasPicturesOfItsOwn) {
    Open("Menu");
    ASSERT_TRUE(world.GetService<engine::UiSystem>().Click("Menu/Links/MoreGames"));
    Step(0.1);
    const std::set<std::string> battleIcons{"IconHeart", "IconCoin",   "IconLightning", "IconStorm",
                                            "IconPause", "IconReplay", "IconSlam",      "IconThrow"};
    std::set<std::string> seen;
    int rows = 0;
    for (const engine::Transform* child :
         world.Find("Menu/MoreGames/Panel/List")->GetTransform().Children()) {
        const engine::SceneObject& row = child->Owner();
        const auto* item = row.GetComponent<GamesItemUI>();
        // Passes over children that are not rows of games and rows already destroyed, so neither
        // enters the count.
        if (item == nullptr || !row.IsAlive()) continue;
        ++rows;
        const std::string name = item->icon->sprite->Name();
        EXPECT_EQ(battleIcons.count(name), 0u) << name;
        seen.insert(name);
    }
    ASSERT_GT(rows, 0);
    // A set keeps a repeated name once, so the sizes match only when no two rows share a picture:
    // four rows with one shared pair would give three.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(rows)) << "one picture per game";
}

TEST_F(PanelLayoutTest, TheCoinHasARimInsideItsFaceThatAnyTintKeeps) {
    const auto coin = engine::SpriteLibrary::Find("IconCoin");
    ASSERT_NE(coin, nullptr);
    const int size = coin->Width();
    // Turns fractions of the width into a pixel and reads the first of its four bytes, enough for
    // a grey picture. The width serves for both axes, so the sprite has to be square, and the
    // fractions have to stay below 1.
    auto grey = [&](float fx, float fy) {
        const auto x = static_cast<std::size_t>(fx * static_cast<float>(size));
        const auto y = static_cast<std::size_t>(fy * static_cast<float>(size));
        return coin->Pixels()[(y * static_cast<std::size_t>(size) + x) * 4];
    };
    // The face at the middle, the rim a quarter of the way in from the left edge.
    EXPECT_GT(grey(0.5f, 0.5f), 200);
    // The two limits lie 30 apart, so the rim has to be clearly darker than the face and not just
    // different from it.
    EXPECT_LT(grey(0.25f, 0.5f), 170);
}

}  // namespace
}  // namespace game
