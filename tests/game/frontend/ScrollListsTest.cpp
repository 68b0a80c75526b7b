/*
 * Checks lists that are longer than their window: a level menu walked with a gamepad and a pause
 * shop dragged with a pointer. Both put a lengthened copy of the shipped catalogue in place before
 * the list is opened, so that the rows are built from it. Each test then scrolls to the very end
 * and uses the last entry, which shows that a row scrolled into view also takes input at its new
 * place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/data/Levels.h"
#include "game/frontend/MenuItemUI.h"
#include "game/frontend/ShopItemUI.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

using engine::UiBox;
using engine::Vec2;

// Press and release get a frame each, so a second Tap on the same control begins from a released
// state and counts as a new press.
void Tap(engine::World& world, const char* control) {
    auto& input = world.GetService<engine::InputSystem>();
    input.Press(control);
    world.Tick(1.0 / 60.0);
    input.Release(control);
    world.Tick(1.0 / 60.0);
}

// Leaves the root itself out, whatever IsChildOf answers for an object and itself.
bool Under(const engine::SceneObject& object, const engine::SceneObject& root) {
    return object.GetTransform().IsChildOf(root.GetTransform()) && &object != &root;
}

// Every part of the rows under a list is drawn inside its window, and is hit only there.
void ExpectRowsInsideTheWindow(engine::World& world, const engine::SceneObject& list) {
    auto& ui = world.GetService<engine::UiSystem>();
    engine::UiDrawList drawn;
    // The draw list is not read afterwards; it is built first so that the window and the nodes are
    // looked at after it.
    ui.BuildDrawList(drawn);
    const UiBox window = list.GetComponent<engine::UiScrollView>()->Window();
    int rows = 0;
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        if (!Under(*node.object, list)) continue;
        ++rows;
        ASSERT_TRUE(node.clip.has_value()) << node.object->Name();
        const UiBox shown = engine::IntersectionOf(*node.clip, window);
        EXPECT_EQ(shown, window) << node.object->Name();
    }
    // Counts the nodes under the list, parts of rows included, so that a list without any cannot
    // pass.
    EXPECT_GT(rows, 0);
}

// The menu with the twenty levels of a longer catalogue, every one open.
class ScrollingMenuTest : public test::FlowFixture {
protected:
    void OpenMenuOf(int levels) {
        // CrossScene::Instance() is dereferenced on the next line, so a scene that brings it has
        // to be loaded first.
        world.LoadNow(FirstScene());
        CrossScene& cross = *CrossScene::Instance();
        // A copy, so that the catalogue shared with others keeps its length.
        auto longer = std::make_shared<Levels>(*cross.levelConfig);
        // Taken before the loop because the list grows inside it. New entries repeat the shipped
        // ones in turn: with 8 shipped, entry 8 copies entry 0 and entry 19 copies entry 3. An
        // empty catalogue would make this a division by zero.
        const std::size_t shipped = longer->levels.size();
        while (longer->levels.size() < static_cast<std::size_t>(levels)) {
            LevelConfigProperties entry = longer->levels[longer->levels.size() % shipped];
            // The copy still carries the index of its source, so it gets its own position; the
            // menu's choice is later checked against that number.
            entry.levelIndex = static_cast<int>(longer->levels.size());
            longer->levels.push_back(entry);
        }
        // Exactly so many, whatever the content holds.
        longer->levels.erase(longer->levels.begin() + levels, longer->levels.end());
        // Must happen before the menu loads, since the rows are made from the catalogue in place
        // at that time.
        cross.levelConfig = longer;
        Unlock(levels);
        world.LoadNow("Menu");
        world.Tick(kStep);
        Step(0.3);
    }
    // Gives an empty string when nothing is focused or the focused button is not a level row, so a
    // test fails on the comparison instead of on a null pointer.
    std::string FocusedTitle() {
        auto& ui = world.GetService<engine::UiSystem>();
        const engine::UiButton* focused = ui.Navigator().Focused(ui);
        const MenuItemUI* row = focused != nullptr ? focused->Owner().GetComponent<MenuItemUI>() : nullptr;
        return row == nullptr ? "" : row->title->text;
    }
};

TEST_F(ScrollingMenuTest, TwentyLevelsScrollInTheirPanelAndThePadReachesTheLast) {
    OpenMenuOf(20);
    const engine::SceneObject& list = *world.Find("Menu/Levels/List");
    ASSERT_EQ(list.GetTransform().Children().size(), 20u);
    const auto& scroll = *list.GetComponent<engine::UiScrollView>();
    ExpectRowsInsideTheWindow(world, list);
    EXPECT_GT(scroll.MaxOffset().y, 0.0f) << "five rows of four do not fit two rows' room";
    // The first press only gives the focus to the first row's first level; moving starts with the
    // next one.
    Tap(world, "<Gamepad>/dpad/down");
    ASSERT_EQ(FocusedTitle(), "Level 1");
    // Each press goes down one row of four: 1, 5, 9, 13, 17. Three steps to the right then end at
    // 20.
    for (int i = 0; i < 4; ++i) Tap(world, "<Gamepad>/dpad/down");
    ASSERT_EQ(FocusedTitle(), "Level 17");
    Tap(world, "<Gamepad>/dpad/right");
    Tap(world, "<Gamepad>/dpad/right");
    Tap(world, "<Gamepad>/dpad/right");
    ASSERT_EQ(FocusedTitle(), "Level 20");
    EXPECT_EQ(scroll.Offset(), scroll.MaxOffset()) << "the last row scrolled into view";
    auto& ui = world.GetService<engine::UiSystem>();
    // The box read next has to include the scrolling done by the last presses.
    ui.Layout();
    const UiBox last = world.Find("Menu/Levels/List")
                           ->GetTransform()
                           .Children()
                           .back()
                           ->Owner()
                           .GetComponent<engine::UiRect>()
                           ->CanvasRect();
    EXPECT_GE(last.min.y, scroll.Window().min.y);
    EXPECT_LE(last.Max().y, scroll.Window().Max().y);
    // Presses the focused row. Titles count from 1 and indices from 0, so Level 20 selects 19.
    Tap(world, "<Gamepad>/buttonSouth");
    EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, 19);
}

class ScrollingShopTest : public testing::PanelsFixture {};

TEST_F(ScrollingShopTest, ASixthOfferIsDraggedIntoViewAndBoughtWithATap) {
    save.Data().coins = 1000;
    StartLevel();
    ShopUIList& pause = *hub->shopPausePanel;
    // Six offers, whatever the shipped catalogue holds: the sixth is the one bought.
    ShopDataBase six = *pause.shopDataBase;
    // Fills up with copies of the first offer or cuts the list down to six, so at least one
    // shipped offer is needed.
    six.shopItems.resize(6, six.shopItems[0]);
    // A name of its own lets the test prove later that the last row is the one bound to this
    // offer.
    six.shopItems.back().itemName = "Sixth";
    pause.shopDataBase = std::make_shared<const ShopDataBase>(six);
    ASSERT_TRUE(Click("BattleUI/HUD/Pause"));
    Frames(2);
    const engine::SceneObject& list = pause.listRoot->Owner();
    ASSERT_EQ(list.GetTransform().Children().size(), 6u);
    ExpectRowsInsideTheWindow(world, list);
    auto& scroll = *list.GetComponent<engine::UiScrollView>();
    ASSERT_GT(scroll.MaxOffset().y, 0.0f);

    // The headless screen is the reference canvas: a pixel is a canvas unit.
    auto& ui = world.GetService<engine::UiSystem>();
    const UiBox window = scroll.Window();
    // Starts 20 units inside the window's far edge, which leaves room for a drag of 400 units
    // towards smaller y.
    const Vec2 from(window.Center().x, window.Max().y - 20.0f);
    ui.PointerDown(0, from);
    // Nine moves, from 0 to -400 in steps of 50, like a finger sliding instead of jumping. The
    // total has to be enough to reach the largest offset.
    for (float dy = 0.0f; dy >= -400.0f; dy -= 50.0f) ui.PointerMove(0, from + Vec2(0.0f, dy));
    ui.PointerUp(0, from + Vec2(0.0f, -400.0f));
    EXPECT_EQ(scroll.Offset(), scroll.MaxOffset());
    EXPECT_EQ(save.Data().coins, 1000) << "the drag bought nothing";

    const auto& sixth = *list.GetTransform().Children().back()->Owner().GetComponent<ShopItemUI>();
    ASSERT_EQ(sixth.nameText->text, "Sixth");
    ui.Layout();
    const Vec2 buy = sixth.buttonBuy->Owner().GetComponent<engine::UiRect>()->CanvasRect().Center();
    // A tap outside the window would not reach the button, so its place is checked before the
    // purchase.
    ASSERT_TRUE(window.Contains(buy));
    // Down and up at the same point make a tap, where the moves above made a drag.
    ui.PointerDown(0, buy);
    ui.PointerUp(0, buy);
    EXPECT_EQ(save.Saved().coins, 1000 - six.shopItems.back().itemPrice);
}

}  // namespace
}  // namespace game
