/*
 * Tests player key bindings laid over an action asset. JSON text is parsed into overrides, checked
 * against the asset, applied, and then judged by pressing simulated controls and ticking the
 * world. Parsing finds faults that need no asset, such as a bad path or an unknown device, while
 * conflicts and unknown actions appear only once the overrides meet the asset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionError.h"
#include "engine/input/InputBindingOverrides.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/HeroActions.h"

namespace {

using engine::InputBindingOverrides;
using engine::InputDeviceKind;

// The second argument is the name that error messages start with, which the malformed-file test
// relies on.
InputBindingOverrides Overrides(const std::string& text) {
    return InputBindingOverrides::Parse(text, "bindings.json");
}

// Holds a world, its input system and a new copy of the hero's asset for each test, so overrides
// applied in one test cannot reach another.
class Overridden : public ::testing::Test {
protected:
    void Apply(const InputBindingOverrides& overrides) {
        overrides.ApplyTo(*asset);
        asset->Enable();
    }
    // One tick lets the action see the press and a second lets it see the release, so each call
    // starts with the control up and calls can follow one another in any order.
    bool PressedBy(const char* action, const char* path) {
        input.Press(path);
        world.Tick(1.0 / 60.0);
        const bool pressed = asset->FindAction(action, true)->IsPressed();
        input.Release(path);
        world.Tick(1.0 / 60.0);
        return pressed;
    }

    engine::World world;
    engine::InputSystem& input = world.GetService<engine::InputSystem>();
    std::unique_ptr<engine::InputActionAsset> asset = kelm_test::HeroActions();
};

TEST_F(Overridden, AReplacedBindingAnswersToItsNewControlAndTheOldOneIsFree) {
    const auto overrides = Overrides(R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/f"},
                                          "LightningAttack": {"Gamepad": "<Gamepad>/rightShoulder"}}})");
    // Copied before the overrides go on, so the later comparison proves that applying them leaves
    // this stored path as it was.
    const std::string before = asset->Maps()[0]->Bindings()[2].path;
    Apply(overrides);
    EXPECT_TRUE(PressedBy("Fire", "<Keyboard>/f"));
    // An override replaces the action's control for that device instead of adding a second one, so
    // Enter no longer fires.
    EXPECT_FALSE(PressedBy("Fire", "<Keyboard>/enter"));
    EXPECT_TRUE(PressedBy("Fire", "<Gamepad>/buttonNorth")) << "the pad's binding is not touched";
    EXPECT_TRUE(PressedBy("LightningAttack", "<Gamepad>/rightShoulder"))
        << "a pad binding it lacked is added";
    EXPECT_TRUE(PressedBy("LightningAttack", "<Keyboard>/n"));
    EXPECT_TRUE(PressedBy("Move", "<Keyboard>/w")) << "the composites stay";
    EXPECT_EQ(asset->Maps()[0]->Bindings()[2].path, before);
    EXPECT_EQ(overrides.PathOf(*asset, "Fire", InputDeviceKind::Keyboard), "<Keyboard>/f");
    // Throw has no override here, so the answer comes from the asset's own binding.
    EXPECT_EQ(overrides.PathOf(*asset, "Throw", InputDeviceKind::Gamepad), "<Gamepad>/buttonSouth");

    // Written and read back whole; no overrides are the asset's own controls again.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kelm-bindings-" + std::to_string(::getpid())) / "bindings.json";
    std::string error;
    // The folder carries the process id, so test processes running side by side do not share a
    // file. The test does not create it, which leaves that to Save.
    ASSERT_TRUE(overrides.Save(file, error)) << error;
    EXPECT_EQ(InputBindingOverrides::Load(file), overrides);
    // No temporary file may stay beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::filesystem::remove_all(file.parent_path());
    EXPECT_EQ(InputBindingOverrides::Load(file), InputBindingOverrides{}) << "a missing file is the defaults";
}

TEST_F(Overridden, LaidOverAgainTheyReplaceTheLastAndNoneGiveTheAssetsControlsBack) {
    Apply(Overrides(R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/f"},
                                      "LightningAttack": {"Gamepad": "<Gamepad>/rightShoulder"}}})"));
    // This set names only Fire. Sets do not add up, so the pad binding that the first set gave
    // LightningAttack must go as well.
    Apply(Overrides(R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/g"}}})"));
    EXPECT_TRUE(PressedBy("Fire", "<Keyboard>/g"));
    EXPECT_FALSE(PressedBy("Fire", "<Keyboard>/f"));
    EXPECT_FALSE(PressedBy("LightningAttack", "<Gamepad>/rightShoulder"));
    const InputBindingOverrides defaults;
    Apply(defaults);
    EXPECT_TRUE(PressedBy("Fire", "<Keyboard>/enter"));
    EXPECT_FALSE(PressedBy("Fire", "<Keyboard>/g"));
    // Back to the asset's own count: the binding added for LightningAttack was removed, not just
    // left without effect.
    EXPECT_EQ(asset->Maps()[0]->Bindings().size(), 20u);
    EXPECT_EQ(defaults.PathOf(*asset, "LightningAttack", InputDeviceKind::Gamepad), "");
    // A control freed by an override may be taken by another action.
    Apply(Overrides(
        R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/f"}, "Throw": {"Keyboard": "<Keyboard>/enter"}}})"));
    EXPECT_TRUE(PressedBy("Throw", "<Keyboard>/enter"));
    EXPECT_FALSE(PressedBy("Fire", "<Keyboard>/enter"));
}

TEST_F(Overridden, TwoActionsOnOneControlAreRefusedAndNothingChanges) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first three cases clash with a control that another action holds in the asset itself,
    // not with a second override. The last two name an action that does not exist and one that is
    // no button.
    const Case cases[] = {
        {R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/space"}}})",
         "Fire and Throw would both be <Keyboard>/space"},
        {R"({"bindings": {"HitGround": {"Keyboard": "<Keyboard>/w"}}})",
         "Move and HitGround would both be <Keyboard>/w"},
        {R"({"bindings": {"Fire": {"Gamepad": "<Gamepad>/buttonEast"}}})",
         "Fire and HitGround would both be <Gamepad>/buttonEast"},
        {R"({"bindings": {"Jump": {"Keyboard": "<Keyboard>/j"}}})", "no action \"Jump\""},
        {R"({"bindings": {"Move": {"Keyboard": "<Keyboard>/j"}}})", "\"Move\" is not a button"},
    };
    for (const Case& c : cases) {
        const auto overrides = Overrides(c.text);
        const auto problem = overrides.Problem(*asset);
        // An ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(problem) << c.text;
        EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
        EXPECT_THROW(overrides.ApplyTo(*asset), engine::InputActionError);
    }
    // A swap is no conflict.
    EXPECT_FALSE(
        Overrides(
            R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/space"}, "Throw": {"Keyboard": "<Keyboard>/enter"}}})")
            .Problem(*asset));
    asset->Enable();
    // The swap was only examined, never applied, so Throw answering to Space shows that the
    // refused sets left the asset alone.
    EXPECT_TRUE(PressedBy("Throw", "<Keyboard>/space"));
}

TEST(InputBindingOverrides, AMalformedFileIsAnErrorNamingTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Broken JSON can only be placed by file name. For well-formed JSON with wrong content, the
    // message gives either the path to the faulty entry or the reason it was refused.
    const Case cases[] = {
        {"{\"bindings\": {", "bindings.json"},
        {"[]", "at /:"},
        {R"({"bindngs": {}})", "/bindngs"},
        {R"({"bindings": {"Fire": "<Keyboard>/f"}})", "/bindings/Fire"},
        {R"({"bindings": {"Fire": {"Mouse": "<Mouse>/leftButton"}}})", "/bindings/Fire/Mouse"},
        {R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/nope"}}})", "/bindings/Fire/Keyboard"},
        {R"({"bindings": {"Fire": {"Keyboard": "<Gamepad>/buttonSouth"}}})", "another device"},
        {R"({"bindings": {"Fire": {"Gamepad": "<Gamepad>/leftStick"}}})", "not a button"},
        {R"({"bindings": {"Fire": {"Keyboard": 3}}})", "/bindings/Fire/Keyboard"},
    };
    for (const Case& c : cases) {
        try {
            Overrides(c.text);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::ContentError& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file name.
            EXPECT_EQ(what.rfind("bindings.json", 0), 0u) << what;
            EXPECT_NE(what.find(c.where), std::string::npos) << what;
        }
    }
}

}  // namespace
