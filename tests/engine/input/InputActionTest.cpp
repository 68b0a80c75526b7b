/*
 * Drives the hero's actions with simulated keys, sticks and timeline events, and checks the values
 * they read and the phases they report. Input goes into the InputSystem, which updates the enabled
 * actions; these call their started, performed and canceled subscribers, and a log turns the calls
 * into text to compare. Many checks follow Press, Release or SetValue with no Tick between, so
 * they rely on actions being updated within those calls. Timeline events, by contrast, arrive
 * during a Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InputTimeline.h"
#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/HeroActions.h"

namespace {

using engine::Vec2;

// Records every phase an action reports, as "started (0, 1)".
class PhaseLog {
public:
    // The handlers keep this object's address and are not removed here, so the log must stay in
    // place for as long as the action can report.
    explicit PhaseLog(engine::InputAction& action) {
        // Builds one handler per phase: the outer call fixes the phase name, the inner lambda
        // formats the value. A pressed button reads as (1.000, 0.000).
        auto note = [this](const char* phase) {
            return [this, phase](const engine::InputCallbackContext& context) {
                const Vec2 v = context.ReadVector2();
                char text[64];
                std::snprintf(text, sizeof text, "%s (%.3f, %.3f)", phase, v.x, v.y);
                entries.emplace_back(text);
            };
        };
        action.started.Add(note("started"));
        action.performed.Add(note("performed"));
        action.canceled.Add(note("canceled"));
    }
    // Hands over the entries and leaves the list empty, so each call returns just the reports
    // since the last one.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(entries);
        return taken;
    }
    std::vector<std::string> entries;
};

class HeroInput : public ::testing::Test {
protected:
    // The member initialisers below have already run at this point, so the asset is loaded and the
    // world exists.
    HeroInput() { asset->Enable(); }

    // Passing true makes a mistyped name throw, so the dereference does not meet a null.
    engine::InputAction& Action(const char* name) { return *asset->FindAction(name, true); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }

    engine::World world;
    engine::InputSystem& input = world.GetService<engine::InputSystem>();
    // Declared after the world, so it is destroyed first.
    std::unique_ptr<engine::InputActionAsset> asset = kelm_test::HeroActions();
};

using Strings = std::vector<std::string>;

TEST_F(HeroInput, KeyboardCompositesGiveDirectionsOfLengthAtMostOne) {
    struct Case {
        std::vector<const char*> keys;
        Vec2 expected;
    };
    // One over the square root of two: two keys at right angles would give length 1.414 if they
    // were not normalised.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{"<Keyboard>/w"}, {0, 1}},
        {{"<Keyboard>/s"}, {0, -1}},
        {{"<Keyboard>/a"}, {-1, 0}},
        {{"<Keyboard>/d"}, {1, 0}},
        {{"<Keyboard>/w", "<Keyboard>/d"}, {d, d}},
        {{"<Keyboard>/s", "<Keyboard>/a"}, {-d, -d}},
        {{"<Keyboard>/upArrow", "<Keyboard>/leftArrow"}, {-d, d}},
        {{"<Keyboard>/downArrow", "<Keyboard>/rightArrow"}, {d, -d}},
        {{"<Keyboard>/w", "<Keyboard>/s"}, {0, 0}},  // opposite keys cancel
        {{"<Keyboard>/w", "<Keyboard>/a", "<Keyboard>/d"}, {0, 1}},
    };
    engine::InputAction& move = Action("Move");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.empty()
                         ? "no key"
                         : c.keys[0] + std::string(" and ") + std::to_string(c.keys.size() - 1) + " more");
        for (const char* key : c.keys) ASSERT_TRUE(input.Press(key));
        Tick();
        EXPECT_NEAR(move.ReadVector2().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(move.ReadVector2().y, c.expected.y, 1e-5f);
        EXPECT_LE(glm::length(move.ReadVector2()), 1.0f + 1e-6f);
        // Brings every key back up, so that the next case starts from rest.
        for (const char* key : c.keys) input.Release(key);
        Tick();
        EXPECT_EQ(move.ReadVector2(), Vec2(0.0f));
    }
}

TEST_F(HeroInput, StickGoesThroughTheRadialDeadZone) {
    struct Case {
        Vec2 stick;
        // For example, 0.525 gives (0.525 - 0.125) / 0.8 = 0.5. The stick at (0.6, 0.8) has length
        // 1, beyond 0.925, so it is held at 1 and reads unchanged.
        Vec2 expected;
    };
    // Lengths from 0.125 to 0.925 map onto 0 to 1; the direction stays.
    const Case cases[] = {
        {{0.1f, 0.0f}, {0.0f, 0.0f}},     {{0.0f, -0.125f}, {0.0f, 0.0f}}, {{0.525f, 0.0f}, {0.5f, 0.0f}},
        {{0.0f, -0.925f}, {0.0f, -1.0f}}, {{0.6f, 0.8f}, {0.6f, 0.8f}},    {{2.0f, 0.0f}, {1.0f, 0.0f}},
    };
    engine::InputAction& move = Action("Move");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        input.SetValue("<Gamepad>/leftStick", c.stick);
        EXPECT_NEAR(move.ReadVector2().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(move.ReadVector2().y, c.expected.y, 1e-5f);
    }
    // A half-way diagonal: length 0.5 reads (0.5 - 0.125) / 0.8 along the same direction.
    input.SetValue("<Gamepad>/leftStick", {-0.3f, 0.4f});
    EXPECT_NEAR(glm::length(move.ReadVector2()), 0.46875f, 1e-5f);
    // The ratio -0.3 / 0.4 = -0.75 survives only if both axes are scaled by the same factor; a
    // dead zone applied per axis would change it.
    EXPECT_NEAR(move.ReadVector2().x / move.ReadVector2().y, -0.75f, 1e-5f);
}

TEST_F(HeroInput, ButtonsStartAndPerformOnPressAndCancelOnRelease) {
    PhaseLog fire(Action("Fire"));
    input.Press("<Keyboard>/enter");
    Tick();
    EXPECT_EQ(fire.Take(), (Strings{"started (1.000, 0.000)", "performed (1.000, 0.000)"}));
    EXPECT_TRUE(Action("Fire").IsPressed());
    Tick(10);  // holding reports nothing more
    EXPECT_TRUE(fire.Take().empty());
    input.Release("<Keyboard>/enter");
    // There is no Tick before this check: the cancel is reported from within Release.
    EXPECT_EQ(fire.Take(), (Strings{"canceled (0.000, 0.000)"}));
    EXPECT_FALSE(Action("Fire").IsPressed());

    // Either binding presses it; the second control held with the first adds nothing.
    input.Press("<Gamepad>/buttonNorth");
    input.Press("<Keyboard>/enter");
    // Enter is still held, so releasing the first control must not cancel the action; the cancel
    // comes with the last one.
    input.Release("<Gamepad>/buttonNorth");
    EXPECT_EQ(fire.Take(), (Strings{"started (1.000, 0.000)", "performed (1.000, 0.000)"}));
    input.Release("<Keyboard>/enter");
    EXPECT_EQ(fire.Take(), (Strings{"canceled (0.000, 0.000)"}));
}

TEST_F(HeroInput, LightningAttackHasNoGamepadControl) {
    PhaseLog lightning(Action("LightningAttack"));
    for (const char* button : {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                               "rightShoulder", "start", "select"}) {
        input.Press(std::string("<Gamepad>/") + button);
    }
    EXPECT_TRUE(lightning.Take().empty());
    input.Press("<Keyboard>/n");
    // Two reports, started and performed, show that the log was listening while the gamepad
    // buttons above gave nothing.
    EXPECT_EQ(lightning.Take().size(), 2u);
}

TEST_F(HeroInput, MoveStartsPerformsOnEachChangeAndCancelsAtRest) {
    PhaseLog move(Action("Move"));
    input.Press("<Keyboard>/w");
    input.Press("<Keyboard>/d");
    // W and D are held over these frames without adding a report, since the value does not change.
    Tick(3);
    input.Release("<Keyboard>/w");
    input.Release("<Keyboard>/d");
    EXPECT_EQ(move.Take(),
              (Strings{"started (0.000, 1.000)", "performed (0.000, 1.000)", "performed (0.707, 0.707)",
                       "performed (1.000, 0.000)", "canceled (0.000, 0.000)"}));
    // The stick and the keys: the stronger one drives the value.
    input.SetValue("<Gamepad>/leftStick", {0.0f, -0.525f});
    input.Press("<Keyboard>/a");
    // The stick's 0.525 reads as 0.5 after the dead zone and the key gives 1, so the key wins.
    // Once it is released, the stick's -0.5 shows again.
    EXPECT_EQ(Action("Move").ReadVector2(), Vec2(-1.0f, 0.0f));
    input.Release("<Keyboard>/a");
    EXPECT_NEAR(Action("Move").ReadVector2().y, -0.5f, 1e-5f);
}

TEST_F(HeroInput, ATapWithinOneFrameReportsEveryPhase) {
    PhaseLog fire(Action("Fire"));
    auto& timeline = world.GetService<engine::TimelinePlayer>();
    timeline.SetEvents(engine::ParseTimelineText(
        R"([{"t": 0.01, "press": "<Keyboard>/enter"}, {"t": 0.01, "release": "<Keyboard>/enter"},
            {"t": 0.02, "value": "<Gamepad>/leftStick", "x": 1, "y": 0}])",
        "tap.json"));
    // This frame covers the time up to 1/60 s, about 0.0167, so both events at 0.01 fall into it,
    // while the one at 0.02 waits for the second Tick.
    Tick();
    EXPECT_EQ(fire.Take(),
              (Strings{"started (1.000, 0.000)", "performed (1.000, 0.000)", "canceled (0.000, 0.000)"}));
    EXPECT_EQ(Action("Move").ReadVector2(), Vec2(0.0f));
    Tick();
    EXPECT_EQ(Action("Move").ReadVector2(), Vec2(1.0f, 0.0f));  // the timeline drives the pad too
}

// Notes the frame it starts in.
class StartNoter : public engine::BehaviourOf<StartNoter> {
public:
    // Zero also means "not started yet", which works because the first Tick is already frame 1.
    std::int64_t startFrame = 0;

protected:
    void Start() override { startFrame = GetWorld().GetTime().frameCount; }
};

TEST_F(HeroInput, AnObjectMadeInAnActionCallbackStartsInTheNextFrame) {
    StartNoter* made = nullptr;
    Action("Fire").performed.Add([&](const engine::InputCallbackContext&) {
        made = &world.CreateObject("Made").AddComponent<StartNoter>();
    });
    world.GetService<engine::TimelinePlayer>().SetEvents(
        engine::ParseTimelineText(R"([{"t": 0.01, "press": "<Keyboard>/enter"}])", "press.json"));
    Tick();
    ASSERT_NE(made, nullptr);
    // The object was made during frame 1, and its Start has not run by the end of that frame.
    EXPECT_EQ(made->startFrame, 0);
    Tick();
    EXPECT_EQ(made->startFrame, 2);
}

// Target for subscribing a method. A subscription is identified by object and method together, so
// removal takes the same pair.
struct Counter {
    int calls = 0;
    void OnFire(const engine::InputCallbackContext&) { ++calls; }
};

TEST_F(HeroInput, SubscribersAddedTwiceRunTwiceAndRemovedOnesNever) {
    engine::InputAction& fire = Action("Fire");
    Counter counter;
    fire.performed.Add(counter, &Counter::OnFire);
    fire.performed.Add(counter, &Counter::OnFire);
    input.Press("<Keyboard>/enter");
    input.Release("<Keyboard>/enter");
    EXPECT_EQ(counter.calls, 2);

    EXPECT_TRUE(fire.performed.Remove(counter, &Counter::OnFire));
    input.Press("<Keyboard>/enter");
    input.Release("<Keyboard>/enter");
    // Two calls from the first press and one from the second, as a single Remove takes away one of
    // the two additions.
    EXPECT_EQ(counter.calls, 3);

    EXPECT_TRUE(fire.performed.Remove(counter, &Counter::OnFire));
    EXPECT_FALSE(fire.performed.Remove(counter, &Counter::OnFire));
    // A subscriber removed by an earlier one during the same report does not run.
    engine::InputActionEvent::Handle later = 0;
    // Both locals are captured by reference, so the remover sees the handle that is assigned only
    // after it was added.
    int laterCalls = 0;
    fire.performed.Add([&](const engine::InputCallbackContext&) { fire.performed.Remove(later); });
    later = fire.performed.Add([&](const engine::InputCallbackContext&) { ++laterCalls; });
    input.Press("<Keyboard>/enter");
    EXPECT_EQ(laterCalls, 0);
    // Unchanged from before, since both of the counter's additions are gone.
    EXPECT_EQ(counter.calls, 3);
}

TEST_F(HeroInput, DisabledActionsReportNothing) {
    PhaseLog fire(Action("Fire"));
    PhaseLog move(Action("Move"));
    // Turns off this one action; the rest of the map stays enabled until the map itself is
    // disabled below.
    Action("Fire").Disable();
    input.Press("<Keyboard>/enter");
    input.Release("<Keyboard>/enter");
    EXPECT_TRUE(fire.Take().empty());

    asset->FindActionMap("PlayerAction")->Disable();
    EXPECT_FALSE(asset->FindActionMap("PlayerAction")->Enabled());
    // Stays held until near the end of the test, so that enabling the asset finds the key already
    // down.
    input.Press("<Keyboard>/w");
    Tick();
    EXPECT_TRUE(move.Take().empty());
    EXPECT_EQ(Action("Move").ReadVector2(), Vec2(0.0f));

    // Enabled again while the key is held, a value action picks it up; a button waits for a press.
    input.Press("<Keyboard>/enter");
    asset->Enable();
    Tick();
    EXPECT_EQ(move.Take(), (Strings{"started (0.000, 1.000)", "performed (0.000, 1.000)"}));
    EXPECT_TRUE(fire.Take().empty());

    // Disabling an action in progress ends it once; after that nothing.
    asset->Disable();
    // The cancel comes from Disable itself, while W is still down, so releasing the key later has
    // nothing left to end.
    EXPECT_EQ(move.Take(), (Strings{"canceled (0.000, 0.000)"}));
    input.Release("<Keyboard>/w");
    EXPECT_TRUE(move.Take().empty());
}

TEST_F(HeroInput, DeviceListAndBindingMaskChooseTheBindings) {
    engine::InputAction& move = Action("Move");
    engine::InputAction& fire = Action("Fire");
    asset->SetDevices(std::vector{engine::InputDeviceKind::Keyboard});
    input.SetValue("<Gamepad>/leftStick", {1.0f, 0.0f});
    EXPECT_EQ(move.ReadVector2(), Vec2(0.0f));
    input.Press("<Keyboard>/s");
    EXPECT_EQ(move.ReadVector2(), Vec2(0.0f, -1.0f));
    input.Release("<Keyboard>/s");
    asset->SetDevices(std::nullopt);
    // Sent again now that the device limit is lifted, so the check does not depend on the earlier
    // value having been kept.
    input.SetValue("<Gamepad>/leftStick", {1.0f, 0.0f});
    EXPECT_EQ(move.ReadVector2(), Vec2(1.0f, 0.0f));

    // This mask goes by path: of Fire's two bindings only Enter is left, so the gamepad button
    // below does nothing.
    asset->SetBindingMask(engine::InputBindingMask{"", "<Keyboard>/enter"});
    input.Press("<Gamepad>/buttonNorth");
    EXPECT_FALSE(fire.IsPressed());
    input.Press("<Keyboard>/enter");
    EXPECT_TRUE(fire.IsPressed());
    // No binding of the hero asset names a group, so a group mask leaves none.
    asset->SetBindingMask(engine::InputBindingMask{"Touch", ""});
    input.SetValue("<Gamepad>/leftStick", {0.0f, 1.0f});
    // Enter was not released, so the change of mask alone has to end the press.
    EXPECT_FALSE(fire.IsPressed());
    EXPECT_EQ(move.ReadVector2(), Vec2(0.0f));
}

TEST(InputActionGroups, AGroupMaskKeepsTheBindingsOfThatGroup) {
    engine::World world;
    auto& input = world.GetService<engine::InputSystem>();
    auto asset = engine::InputActionAsset::FromJson(R"({"name": "Groups", "maps": [{"name": "M", "actions": [
        {"name": "Jump", "type": "Button"}], "bindings": [
        {"path": "<Keyboard>/space", "action": "Jump", "groups": "Keyboard;Desktop"},
        {"path": "<Gamepad>/buttonSouth", "action": "Jump", "groups": "Gamepad"}]}]})",
                                                    "groups.json");
    asset->Enable();
    auto& jump = *asset->FindAction("Jump", true);
    // The groups string is a list separated by semicolons. "Desktop" is the second entry of the
    // space binding, so a match on the whole string would miss it.
    asset->SetBindingMask(engine::InputBindingMask{"Desktop", ""});
    input.Press("<Gamepad>/buttonSouth");
    EXPECT_FALSE(jump.IsPressed());
    input.Press("<Keyboard>/space");
    EXPECT_TRUE(jump.IsPressed());
}

TEST(InputSystemLifetime, AnAssetMayOutliveItsWorld) {
    auto asset = kelm_test::HeroActions();
    {
        // Destroyed at the end of this block with the asset still enabled and a key held, which
        // leaves the asset with an action in progress and no world.
        engine::World world;
        asset->Enable();
        world.GetService<engine::InputSystem>().Press("<Keyboard>/space");
    }
    asset->Disable();  // must not reach the world that is gone
    asset->Enable();
    // Enabling works without a world: the action still records that it is enabled.
    EXPECT_TRUE(asset->FindAction("Throw")->Enabled());
}

}  // namespace
