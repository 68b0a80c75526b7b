#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/frontend/MenuItemUI.h"
#include "game/player/PlayerController.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

// Taps shorter than a frame: the key goes down and up again between two frames (a 12 ms tap
// at 60 frames a second), so no frame ever reads it as held.
class KeyTapsTest : public test::FlowFixture {
protected:
    void QuickTap(const char* control) {
        auto& input = world.GetService<engine::InputSystem>();
        input.Press(control);
        input.Release(control);
        world.Tick(kStep);
        world.Tick(kStep);
    }
    std::string FocusedRow() {
        auto& ui = world.GetService<engine::UiSystem>();
        const engine::UiButton* focused = ui.Navigator().Focused(ui);
        const auto* row = focused == nullptr ? nullptr : focused->Owner().GetComponent<MenuItemUI>();
        if (row != nullptr) return row->title->text;
        return focused == nullptr ? "" : focused->Owner().Name();
    }
};

TEST_F(KeyTapsTest, QuickArrowAndEnterTapsWalkTheMenuAndStartALevel) {
    Unlock(2);
    Open("Menu");
    Step(0.3);
    QuickTap("<Keyboard>/rightArrow");
    EXPECT_EQ(FocusedRow(), "Level 1") << "the first tap shows the focus";
    QuickTap("<Keyboard>/rightArrow");
    EXPECT_EQ(FocusedRow(), "Level 2");
    QuickTap("<Gamepad>/dpad/left");
    EXPECT_EQ(FocusedRow(), "Level 1");
    QuickTap("<Keyboard>/rightArrow");
    QuickTap("<Keyboard>/enter");
    Step(3.0);  // the loading screen holds its tip
    EXPECT_EQ(world.CurrentScene(), "Level");
}

TEST_F(KeyTapsTest, AHeldArrowLetGoAndPressedAgainInsideOneFrameMovesAgain) {
    Unlock(3);
    Open("Menu");
    Step(0.3);
    auto& input = world.GetService<engine::InputSystem>();
    QuickTap("<Keyboard>/rightArrow");  // shows the focus on Level 1
    input.Press("<Keyboard>/rightArrow");
    world.Tick(kStep);
    ASSERT_EQ(FocusedRow(), "Level 2");
    input.Release("<Keyboard>/rightArrow");
    input.Press("<Keyboard>/rightArrow");
    world.Tick(kStep);
    EXPECT_EQ(FocusedRow(), "Level 3");
}

// The tutorial's and the battle's keys reach the hero through his input map, whose actions take
// every press between frames: a tap of the slam key slams.
TEST_F(KeyTapsTest, AQuickTapOfTheSlamKeyMakesTheHeroSlam) {
    Unlock(1);
    world.LoadNow(FirstScene());
    SelectLevel(world, 0);
    world.LoadNow("Level");
    Step(0.5);
    const GameControl* control = GameControl::Instance();
    ASSERT_NE(control, nullptr);
    const engine::Animator* animator = control->player->animator.Get();
    ASSERT_NE(animator, nullptr);
    QuickTap("<Keyboard>/b");
    bool slammed = false;
    for (int frame = 0; frame < 30 && !slammed; ++frame) {
        slammed = std::string(animator->CurrentState().name) == "HitGround";
        world.Tick(kStep);
    }
    EXPECT_TRUE(slammed);
}

}  // namespace
}  // namespace game
