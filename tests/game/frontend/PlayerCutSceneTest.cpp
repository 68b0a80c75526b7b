#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "game/frontend/PlayerCutScene.h"

namespace game {
namespace {

// The hero's model with its hammer, a mark 10 m ahead and the inactive hand-over, at 60 frames
// a second.
class PlayerCutSceneTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    PlayerCutSceneTest() {
        engine::SceneObject& model = world.CreateObject("Model");
        cut = &model.AddComponent<PlayerCutScene>();
        hammer = &world.CreateObject("Hammer", &model).GetTransform();
        hammer->SetPosition({0.5f, 1.2f, 0.3f});
        mark = &world.CreateObject("Mark").GetTransform();
        mark->SetPosition({0.0f, 0.0f, 10.0f});
        next = &world.CreateObject("Next");
        next->SetActive(false);
        cut->propToSpin = hammer;
        cut->characterRoot = &world.CreateObject("Root").GetTransform();
        cut->target = mark;
        cut->nextScene = &next->GetTransform();
        world.Tick(kStep);
    }
    // Frames until the hand-over comes on, up to a limit.
    int FramesToHandOver(int limit, const std::function<void(int)>& eachFrame = {}) {
        for (int frame = 1; frame <= limit; ++frame) {
            if (eachFrame) eachFrame(frame);
            world.Tick(kStep);
            if (next->ActiveSelf()) return frame;
        }
        return -1;
    }

    engine::World world;
    PlayerCutScene* cut = nullptr;
    engine::Transform* hammer = nullptr;
    engine::Transform* mark = nullptr;
    engine::SceneObject* next = nullptr;
};

TEST_F(PlayerCutSceneTest, TheHammerStrikesTheMarkLongBeforeTheFlightTimeAndHandsOver) {
    cut->CutSpinHammer();
    const int frames = FramesToHandOver(120);
    // Struck near the 25th step, handed over 0.15 s (9 frames) later.
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 36);
    EXPECT_LT(glm::distance(hammer->Position(), mark->Position()), 0.3f);
    EXPECT_EQ(&hammer->Parent()->Owner(), &cut->characterRoot->Owner());
}

TEST_F(PlayerCutSceneTest, AMarkMovedDuringTheFlightStillGetsTheStrikeAtItsOldPlaceAndTheHandOver) {
    cut->CutSpinHammer();
    const engine::Vec3 old = mark->Position();
    const int frames = FramesToHandOver(200, [&](int frame) {
        if (frame == 5) mark->SetPosition(old + engine::Vec3{2.0f, 0.0f, 0.0f});
    });
    ASSERT_GT(frames, 0) << "the player is never stuck in the cut scene";
    // The flight ends when its fraction reaches 1 (1.5 s), the hand-over 0.15 s later.
    EXPECT_NEAR(frames, 99, 2);
    EXPECT_LT(glm::distance(hammer->Position(), old), 1e-3f);
}

}  // namespace
}  // namespace game
