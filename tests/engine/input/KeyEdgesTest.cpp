/*
 * Checks that key edges are counted per frame, apart from whether the key is down when the frame
 * reads it. Events go through SDL's real queue or straight into the input system, and a world tick
 * then turns them into that frame's presses and releases.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"

namespace {

using engine::ControlId;
using engine::ControlPath;

// Key taps as SDL delivers them: both events of a quick tap wait in SDL's queue and reach the
// input system in one frame's input phase.
class KeyEdges : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override {
        // The world goes first, so its services are torn down while SDL's video is still up. After
        // this input_ refers to nothing.
        world_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Queues the event only; nothing reaches the input system until the next Tick.
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
    }
    void Tick() { world_->Tick(1.0 / 60.0); }

    // Must stay above input_, which is a reference into this world.
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
    engine::InputSystem& input_ = world_->GetService<engine::InputSystem>();
    const ControlId up_ = *ControlPath::Parse("<Keyboard>/upArrow");
    const ControlId enter_ = *ControlPath::Parse("<Keyboard>/enter");
};

TEST_F(KeyEdges, ATapInsideOneFrameCountsOnceForThatFrameOnly) {
    Tick();
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_UP, false);
    Tick();
    EXPECT_EQ(input_.Read(up_).x, 0.0f);  // released again before the frame read it
    EXPECT_EQ(input_.Presses(up_), 1);
    EXPECT_EQ(input_.Releases(up_), 1);
    EXPECT_FALSE(input_.WentDown(enter_));
    Tick();
    EXPECT_FALSE(input_.WentDown(up_));
    EXPECT_FALSE(input_.WentUp(up_));
}

TEST_F(KeyEdges, AHeldKeyHasItsPressInTheFirstFrameAndItsReleaseInTheLast) {
    Key(SDL_SCANCODE_RETURN, true);
    Tick();
    EXPECT_TRUE(input_.WentDown(enter_));
    EXPECT_FALSE(input_.WentUp(enter_));
    Tick();
    EXPECT_FALSE(input_.WentDown(enter_));
    EXPECT_EQ(input_.Read(enter_).x, 1.0f);
    Key(SDL_SCANCODE_RETURN, false);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    // The key was already down, so up, down, up makes two releases but only one press.
    Tick();
    EXPECT_EQ(input_.Presses(enter_), 1);
    EXPECT_EQ(input_.Releases(enter_), 2);
}

TEST_F(KeyEdges, ASecondSourceHoldingTheKeyMakesNoEdge) {
    // The timeline holds Enter; the keyboard's own press and release change nothing it reads.
    input_.Press(enter_);
    Tick();
    // The first tick carries the timeline's own press; after the second the key is simply held,
    // with no edge left over.
    Tick();
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Tick();
    EXPECT_FALSE(input_.WentDown(enter_));
    EXPECT_FALSE(input_.WentUp(enter_));
}

TEST_F(KeyEdges, ChangesBetweenFramesCountForTheNextFrame) {
    Tick();
    input_.Press(up_);
    input_.Release(up_);
    Tick();
    EXPECT_TRUE(input_.WentDown(up_));
    Tick();
    EXPECT_FALSE(input_.WentDown(up_));
}

}  // namespace
