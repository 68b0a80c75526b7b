#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Report.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/Guide.h"
#include "game/frontend/GuideTarget.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

// How a player works the hero's controls: a finger on the on-screen controls, the mouse on
// them, the keyboard, or a pad.
enum class Hands { Touch, Mouse, Keys, Pad };

struct Control {
    const char* key;
    const char* pad;
};
constexpr Control kAttack{"<Keyboard>/enter", "<Gamepad>/buttonNorth"};
constexpr Control kSlam{"<Keyboard>/b", "<Gamepad>/buttonEast"};
constexpr Control kThrow{"<Keyboard>/space", "<Gamepad>/buttonSouth"};

class GuideTest : public test::FlowFixture {
protected:
    static constexpr int kFinger = 3;

    Guide& Tutorial() { return *world.Find("GuideUI")->GetComponent<Guide>(); }
    PlayerController& Hero() { return *Tutorial().player; }
    template <class T>
    static bool Shown(const engine::Ref<T>& reference) {
        return reference->Owner().ActiveInHierarchy();
    }
    engine::InputSystem& Input() { return world.GetService<engine::InputSystem>(); }

    // Where an object of the tutorial's canvas is drawn, as a fraction of the screen.
    engine::Vec2 ScreenPoint(const engine::SceneObject& object, engine::Vec2 within = {0.5f, 0.5f}) {
        auto& ui = world.GetService<engine::UiSystem>();
        for (const engine::UiSystem::Node& node : ui.Nodes()) {
            if (node.object != &object) continue;
            const engine::UiBox screen = node.canvas->CanvasToScreen(node.rect);
            return (screen.min + screen.size * within) / ui.ScreenSize();
        }
        ADD_FAILURE() << object.Name() << " is not laid out";
        return {};
    }
    // Puts a finger or the mouse down at a point of the screen, or lifts it.
    void Point(Hands hands, engine::Vec2 at, bool down) {
        if (hands == Hands::Touch) {
            if (down)
                Input().TouchDown(kFinger, at);
            else
                Input().TouchUp(kFinger);
        } else {
            Input().MouseMove(at);
            Input().MouseButton(0, down);
        }
        world.Tick(kStep);
    }
    // Holds or lets go of one of the tutorial's buttons.
    void Hold(Hands hands, const Control& control, const engine::Ref<engine::OnScreenButton>& button,
              bool down) {
        switch (hands) {
            case Hands::Touch:
            case Hands::Mouse:
                Point(hands, ScreenPoint(button->Owner()), down);
                return;
            case Hands::Keys:
                down ? Input().Press(control.key) : Input().Release(control.key);
                break;
            case Hands::Pad:
                down ? Input().Press(control.pad) : Input().Release(control.pad);
                break;
        }
        world.Tick(kStep);
    }
    void Tap(Hands hands, const Control& control, const engine::Ref<engine::OnScreenButton>& button) {
        Hold(hands, control, button, true);
        Hold(hands, control, button, false);
    }
    // Pushes the stick straight up (the hero runs along +z) or lets it go.
    void Push(Hands hands, bool down) {
        const engine::SceneObject& zone = Tutorial().stick->Owner();
        switch (hands) {
            case Hands::Touch:
            case Hands::Mouse:
                if (down) {
                    Point(hands, ScreenPoint(zone, {0.3f, 0.7f}), true);
                    const engine::Vec2 up = ScreenPoint(zone, {0.3f, 0.45f});
                    if (hands == Hands::Touch)
                        Input().TouchMove(kFinger, up);
                    else
                        Input().MouseMove(up);
                    world.Tick(kStep);
                } else {
                    Point(hands, ScreenPoint(zone, {0.3f, 0.45f}), false);
                }
                return;
            case Hands::Keys:
                down ? Input().Press("<Keyboard>/w") : Input().Release("<Keyboard>/w");
                break;
            case Hands::Pad:
                Input().SetValue("<Gamepad>/leftStick", {0.0f, down ? 1.0f : 0.0f});
                break;
        }
        world.Tick(kStep);
    }
    // Steps until `done` holds, at most `seconds`; whether it did.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (done()) return true;
            world.Tick(kStep);
        }
        return done();
    }
    bool HeroIn(const char* state) { return Hero().animator->CurrentState().IsName(state); }
};

TEST_F(GuideTest, TheSceneOpensHiddenAndWaitsOnTheRingWithoutInput) {
    Open("Guide");
    Guide& guide = Tutorial();
    EXPECT_FALSE(Shown(guide.stick));
    EXPECT_FALSE(Shown(guide.moveMark));
    for (const auto* button : {&guide.attackButton, &guide.hitGroundButton, &guide.ThrowButton})
        EXPECT_FALSE(Shown(*button));
    for (const auto& enemy : guide.enemies) EXPECT_FALSE(enemy->Owner().ActiveInHierarchy());
    Step(0.6);
    for (const auto& enemy : guide.enemies) EXPECT_TRUE(enemy->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Shown(guide.stick));
    Step(30.0);
    EXPECT_TRUE(Shown(guide.stick));
    EXPECT_TRUE(Shown(guide.moveMark));
    EXPECT_FALSE(Shown(guide.attackButton));
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    EXPECT_EQ(world.CurrentScene(), "Guide");
    EXPECT_FALSE(save.Saved().guided);
}

class GuideByHandsTest : public GuideTest, public ::testing::WithParamInterface<Hands> {};

// The whole tutorial played with one kind of input: each step's control makes the hero do what
// it names, and the step follows what the hero did. Opened from the shop of level 5, it still
// ends in the first level.
TEST_P(GuideByHandsTest, EachStepsControlWorksTheHeroAndTheHeroMovesTheTutorialOn) {
    const Hands hands = GetParam();
    Unlock(5);
    Open("Guide");
    CrossScene::Instance()->setLevelWillLoad(4);
    Step(0.8);
    Guide& guide = Tutorial();
    ASSERT_TRUE(Shown(guide.stick));

    // 1. The stick: up to the ring, and on until the dummy is within a swing.
    Push(hands, true);
    EXPECT_TRUE(StepUntil(2.0, [&] { return Hero().GetTransform().Position().z > 5.4f; }));
    Push(hands, false);
    EXPECT_FALSE(Shown(guide.moveMark)) << "the hero reached the ring";
    Step(0.6);
    ASSERT_TRUE(Shown(guide.attackButton));

    // 2. The held attack: the combo's swings strike the dummy.
    Hold(hands, kAttack, guide.attackButton, true);
    EXPECT_TRUE(StepUntil(5.0, [&] { return Shown(guide.hitGroundButton); }));
    Hold(hands, kAttack, guide.attackButton, false);
    EXPECT_GE(guide.target->hits, guide.targetHits);
    ASSERT_TRUE(Shown(guide.hitGroundButton));
    EXPECT_TRUE(StepUntil(2.0, [&] { return HeroIn("Idle"); })) << "the combo plays out";

    // 3. The slam: the hero strikes the ground, then the throw comes in its place.
    Tap(hands, kSlam, guide.hitGroundButton);
    EXPECT_TRUE(StepUntil(0.3, [&] { return HeroIn("HitGround"); }));
    Step(0.6);
    ASSERT_TRUE(Shown(guide.ThrowButton));
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    EXPECT_FALSE(save.Saved().guided);
    EXPECT_TRUE(StepUntil(2.0, [&] { return HeroIn("Idle"); }));

    // 4. The throw: the hammer flies, the tutorial is saved as done at once.
    Tap(hands, kThrow, guide.ThrowButton);
    EXPECT_TRUE(StepUntil(0.3, [&] { return save.Saved().guided; }));
    EXPECT_TRUE(HeroIn("Throw"));
    Step(2.3);
    EXPECT_EQ(world.CurrentScene(), "Guide");
    Step(0.3);
    EXPECT_EQ(world.CurrentScene(), "Loading");
    EXPECT_EQ(CrossScene::Instance()->currentLevelIndex, 0);
}

std::string HandsName(const ::testing::TestParamInfo<Hands>& info) {
    constexpr const char* kNames[] = {"Touch", "Mouse", "Keys", "Pad"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryInput, GuideByHandsTest,
                         ::testing::Values(Hands::Touch, Hands::Mouse, Hands::Keys, Hands::Pad), HandsName);

TEST_F(GuideTest, ADeedBeforeItsStepIsOfferedDoesNotSkipTheStep) {
    Open("Guide");
    Step(0.8);
    Guide& guide = Tutorial();
    auto& input = Input();
    input.Press(kSlam.key);
    world.Tick(kStep);
    input.Release(kSlam.key);
    EXPECT_TRUE(StepUntil(0.3, [&] { return HeroIn("HitGround"); })) << "the keys are the hero's throughout";
    Step(1.5);
    input.Press(kThrow.key);
    world.Tick(kStep);
    input.Release(kThrow.key);
    Step(1.0);
    EXPECT_TRUE(Shown(guide.moveMark)) << "still waiting on the ring";
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    EXPECT_FALSE(save.Saved().guided);
}

// The attack step asks for the held attack: the slam and the thrown hammer strike the dummy too,
// but do not count.
TEST_F(GuideTest, OnlyTheSwingsOfTheHeldAttackCountOnTheDummy) {
    Open("Guide");
    Step(0.8);
    Guide& guide = Tutorial();
    Push(Hands::Keys, true);
    ASSERT_TRUE(StepUntil(2.0, [&] { return Hero().GetTransform().Position().z > 5.4f; }));
    Push(Hands::Keys, false);
    Step(0.6);
    ASSERT_TRUE(Shown(guide.attackButton));
    for (const Control* control : {&kSlam, &kThrow, &kSlam}) {
        Tap(Hands::Keys, *control, guide.hitGroundButton);
        Step(2.0);
    }
    EXPECT_TRUE(guide.target->Owner().ActiveInHierarchy());
    EXPECT_EQ(guide.target->hits, 0);
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    Hold(Hands::Keys, kAttack, guide.attackButton, true);
    EXPECT_TRUE(StepUntil(5.0, [&] { return Shown(guide.hitGroundButton); }));
}

TEST_F(GuideTest, TheReportDescribesTheTutorialsHero) {
    Open("Guide");
    Step(0.8);
    Push(Hands::Keys, true);
    Step(0.5);
    Push(Hands::Keys, false);
    nlohmann::json report = nlohmann::json::object();
    world.GetService<engine::Report>().Fill(report);
    ASSERT_TRUE(report.contains("hero")) << report.dump();
    const nlohmann::json& hero = report["hero"];
    EXPECT_GT(hero["position"][2].get<double>(), 2.0);
    EXPECT_EQ(hero["health"], 3);
    EXPECT_EQ(hero["hammerAtRest"], true);
    EXPECT_EQ(hero["state"], "Run");
}

}  // namespace
}  // namespace game
