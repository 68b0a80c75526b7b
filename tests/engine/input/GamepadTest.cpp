/*
 * Feeds stick and button states into a virtual SDL joystick and checks that they reach the input
 * actions, and that the actions return to rest once the pad is detached. Set-up has a fixed order:
 * video, then the world and the enabled asset, then one frame, and only then the pad. Each later
 * change to the pad needs a Tick before it is checked.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EventPump.h"
#include "tests/engine/input/HeroActions.h"

namespace {

// A pad as SDL sees it: a virtual joystick that SDL's game-controller layer maps like any
// real one, so the whole path from SDL's events to the actions runs.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        world_ = std::make_unique<engine::World>();
        input_ = &world_->GetService<engine::InputSystem>();
        asset_ = kelm_test::HeroActions();
        asset_->Enable();
        Tick();  // starts the game-controller layer now that video runs
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        Tick();
        ASSERT_EQ(input_->ConnectedGamepads(), 1);
        // SDL finds only joysticks that are already open by instance id, so a non-null result also
        // shows that the pad was opened during the Tick.
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
        ASSERT_NE(joystick_, nullptr);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT ends SetUp early, so the index may still
        // be -1.
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        asset_.reset();
        world_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Tick() {
        // Makes SDL take in the virtual pad's new state before the world's frame handles input.
        SDL_JoystickUpdate();
        world_->Tick(1.0 / 60.0);
    }

    std::unique_ptr<engine::World> world_;
    engine::InputSystem* input_ = nullptr;
    std::unique_ptr<engine::InputActionAsset> asset_;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualPad, StickAndButtonsReachTheActions) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // SDL: negative y is up
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
    Tick();
    const engine::Vec2 move = asset_->FindAction("Move")->ReadVector2();
    EXPECT_NEAR(move.x, 0.0f, 1e-4f);
    EXPECT_NEAR(move.y, 1.0f, 1e-4f);
    EXPECT_TRUE(asset_->FindAction("Throw")->IsPressed());  // south

    SDL_JoystickDetachVirtual(index_);
    // Keeps TearDown from detaching the same index again.
    index_ = -1;
    Tick();
    EXPECT_EQ(input_->ConnectedGamepads(), 0);
    EXPECT_EQ(asset_->FindAction("Move")->ReadVector2(), engine::Vec2(0.0f));
    EXPECT_FALSE(asset_->FindAction("Throw")->IsPressed());
}

}  // namespace
