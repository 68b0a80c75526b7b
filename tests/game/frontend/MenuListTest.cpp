/*
 * Checks the menu's list of levels: which rows a save opens, what they say, and what a click on
 * one sets going. The save has to be filled before the menu opens, and the rows are then read from
 * the scene in the order of the levels. The last test follows a click through its sound, the
 * chosen level and the two scene changes.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/frontend/MenuItemUI.h"
#include "game/frontend/MenuList.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

class MenuListTest : public test::FlowFixture {
protected:
    // Destroyed rows may still hang under the list, so only living ones are returned; otherwise
    // the indices would not match the levels.
    std::vector<MenuItemUI*> Rows() {
        std::vector<MenuItemUI*> rows;
        for (engine::Transform* child : world.Find("Menu/Levels/List")->GetTransform().Children()) {
            if (child->Owner().IsAlive()) rows.push_back(child->Owner().GetComponent<MenuItemUI>());
        }
        return rows;
    }
    // All three signs have to agree, so a false result says only that at least one of them is
    // wrong for an open row.
    static bool IsOpen(const MenuItemUI& row) {
        return row.button->interactable && row.checkIcon->Owner().ActiveSelf() &&
               !row.lockIcon->Owner().ActiveSelf();
    }
};

TEST_F(MenuListTest, ANewSaveOpensOnlyTheFirstLevel) {
    Open("Menu");
    const std::vector<MenuItemUI*> rows = Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(LevelCount()));
    EXPECT_EQ(rows[0]->title->text, "Level 1");
    EXPECT_EQ(rows.back()->title->text, "Level " + std::to_string(LevelCount()));
    EXPECT_TRUE(IsOpen(*rows[0]));
    // The signs are checked one by one here, as a locked row must show every one of them and not
    // just fail IsOpen().
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i]->button->interactable) << i;
        EXPECT_FALSE(rows[i]->checkIcon->Owner().ActiveSelf()) << i;
        EXPECT_TRUE(rows[i]->lockIcon->Owner().ActiveSelf()) << i;
        EXPECT_EQ(rows[i]->title->color, engine::Vec4(1.0f)) << i;
        EXPECT_FALSE(rows[i]->button->Click());
    }
}

TEST_F(MenuListTest, AKeyOpensItsLevelWhateverItsValue) {
    // Level 0 won gives keys 0 and 1; a key stored as false still opens its level.
    save.Data().levels.Set(0, true);
    save.Data().levels.Set(1, true);
    save.Data().levels.Set(3, false);
    PlayerDatabase::instance()->Save();
    Open("Menu");
    const std::vector<MenuItemUI*> rows = Rows();
    EXPECT_TRUE(IsOpen(*rows[0]));
    EXPECT_TRUE(IsOpen(*rows[1]));
    EXPECT_FALSE(IsOpen(*rows[2]));
    EXPECT_TRUE(IsOpen(*rows[3]));
    EXPECT_EQ(rows[0]->status->text, "Won");
    EXPECT_EQ(rows[1]->status->text, "Play");
    EXPECT_EQ(rows[2]->status->text, "Locked");
}

TEST_F(MenuListTest, AClickSoundsAtOnceSelectsTheRowsLevelAndLoadsTheLoadingScreenAQuarterSecondLater) {
    Unlock(3);
    Open("Menu");
    // Drops the sounds made while the menu opened, so the first entry left is the click's.
    world.GetService<engine::Audio>().Recording()->ClearLog();
    ASSERT_TRUE(Rows()[2]->button->Click());
    world.Tick(kStep);
    const auto& log = world.GetService<engine::Audio>().Recording()->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().clip, "click");
    EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, 2) << "the row's own level, not another";
    // With the frame above this is still short of the quarter second; the next 0.1 s goes past it.
    Step(0.2);
    EXPECT_EQ(world.CurrentScene(), "Menu");
    Step(0.1);
    EXPECT_EQ(world.CurrentScene(), "Loading");
    Step(2.5);
    // "Loading" goes on to the battle of the chosen level once its tip has been read.
    EXPECT_EQ(world.CurrentScene(), "Level");
    EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, 2);
}

}  // namespace
}  // namespace game
