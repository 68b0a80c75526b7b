#include <gtest/gtest.h>

#include <string>

#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/frontend/ButtonShortcut.h"
#include "game/frontend/MenuItemUI.h"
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
    Step(0.3);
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

TEST_F(KeyTapsTest, AQuickTapOfATutorialShortcutClicksItsButtonOnce) {
    Open("Guide");
    const ButtonShortcut* shortcut = nullptr;
    for (engine::SceneObject* root : world.Roots()) {
        if (const auto* found = root->GetComponent<ButtonShortcut>(); found != nullptr && shortcut == nullptr)
            shortcut = found;
    }
    ASSERT_NE(shortcut, nullptr) << "the tutorial has a key for its buttons";
    ASSERT_FALSE(shortcut->controls.empty());
    engine::UiButton& button = *shortcut->button;
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    // The tutorial shows its buttons one after another.
    for (int frame = 0; frame < 600 && !button.TakesClicks(); ++frame) world.Tick(kStep);
    ASSERT_TRUE(button.TakesClicks());
    QuickTap(shortcut->controls.front().c_str());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game
