/*
 * Loads the hero's action map from JSON and checks its contents, its lookups by name, and the
 * errors raised for bad content. The error tests are driven by a table: each case changes one
 * piece of the valid text, loads the result, and compares the file, JSON path and message of the
 * ContentError.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionError.h"
#include "tests/engine/input/HeroActions.h"

namespace {

using engine::InputActionType;

TEST(InputActionAsset, ReadsTheHeroMapInOrder) {
    const auto asset = kelm_test::HeroActions();
    EXPECT_EQ(asset->Name(), "PlayerInput");
    ASSERT_EQ(asset->Maps().size(), 1u);
    EXPECT_TRUE(asset->ControlSchemes().empty());
    const auto& map = *asset->Maps()[0];
    EXPECT_EQ(map.Name(), "PlayerAction");
    const std::pair<const char*, InputActionType> expected[] = {
        {"Move", InputActionType::Value},
        {"Fire", InputActionType::Button},
        {"Throw", InputActionType::Button},
        {"HitGround", InputActionType::Button},
        {"LightningAirAttack", InputActionType::Button},
        {"LightningAttack", InputActionType::Button}};
    // An ASSERT, because the loop below indexes the actions by the size of the expected list.
    ASSERT_EQ(map.Actions().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(map.Actions()[i]->Name(), expected[i].first);
        EXPECT_EQ(map.Actions()[i]->Type(), expected[i].second);
        EXPECT_TRUE(asset->Contains(*map.Actions()[i]));
    }
    EXPECT_EQ(map.Actions()[0]->ExpectedControlType(), "Vector2");
    ASSERT_EQ(map.Bindings().size(), 20u);
    EXPECT_TRUE(map.Bindings()[1].isComposite);
    EXPECT_EQ(map.Bindings()[1].path, "2DVector");
    EXPECT_TRUE(map.Bindings()[2].isPartOfComposite);
    EXPECT_EQ(map.Bindings()[2].name, "up");
    // Composites and their parts count as bindings of their own. Move's 11 take indices 0 to 10,
    // which is why the "Fier" case below expects its error at binding 11.
    EXPECT_EQ(map.FindAction("Move")->Bindings().size(), 11u);
    EXPECT_EQ(map.FindAction("LightningAttack")->Bindings().size(), 1u);
    EXPECT_EQ(asset->Actions().size(), 6u);
}

TEST(InputActionAsset, MissingNamesFailWithTheNameAndWhatExists) {
    const auto asset = kelm_test::HeroActions();
    // Without the second argument a missing name gives null; with true, as below, it throws
    // InputActionError.
    EXPECT_EQ(asset->FindActionMap("Menu"), nullptr);
    EXPECT_EQ(asset->FindAction("PlayerAction/Jump"), nullptr);
    try {
        asset->FindActionMap("Menu", true);
        FAIL() << "no error";
    } catch (const engine::InputActionError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Menu\""), std::string::npos) << error.what();
        // The message must also list what could have been meant: the maps for a missing map, the
        // actions for a missing action.
        EXPECT_NE(std::string(error.what()).find("PlayerAction"), std::string::npos) << error.what();
    }
    try {
        asset->FindAction("PlayerAction/Jump", true);
        FAIL() << "no error";
    } catch (const engine::InputActionError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Jump\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Fire"), std::string::npos) << error.what();
    }
    // Move does exist, but in another map, so the map part of the path has to match too.
    EXPECT_THROW(asset->FindAction("Nowhere/Move", true), engine::InputActionError);
}

// Each case breaks the hero asset in one place; the error must point there.
struct BrokenAsset {
    // Text to look for in the hero asset; its first occurrence is the one replaced.
    const char* find;
    const char* replace;
    // Where the error must point, with array indices counted from 0; it is empty for text that
    // does not parse.
    const char* jsonPath;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a case by its
// replacement text.
void PrintTo(const BrokenAsset& broken, std::ostream* out) {
    *out << broken.replace;
}

class InputActionAssetErrors : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(InputActionAssetErrors, NameTheFileThePathAndTheProblem) {
    std::string text = kelm_test::HeroActionsText();
    const BrokenAsset& broken = GetParam();
    const auto at = text.find(broken.find);
    // A change to the asset's wording or spacing can leave a case with nothing to break; this
    // stops the test there.
    ASSERT_NE(at, std::string::npos) << broken.find;
    // Only the first match changes, so the expected path must name that one. The first "Button"
    // type, for example, belongs to action 1, because action 0 is Move, a Value.
    text.replace(at, std::string(broken.find).size(), broken.replace);
    try {
        engine::InputActionAsset::FromJson(text, "hero_actions.json");
        FAIL() << "accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.File(), "hero_actions.json");
        EXPECT_EQ(error.JsonPath(), broken.jsonPath) << error.what();
        EXPECT_NE(std::string(error.what()).find(broken.problem), std::string::npos) << error.what();
    }
}

// A new case needs a find string whose first occurrence sits at the given path. Marking binding 0
// as part of a composite fails because no composite comes before it, and the extra bracket after
// "maps" leaves the text unbalanced.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputActionAssetErrors,
    ::testing::Values(
        BrokenAsset{"\"<Keyboard>/n\"", "\"<Keyboard>/nn\"", "/maps/0/bindings/19/path", "unknown control"},
        BrokenAsset{"\"<Gamepad>/leftStick\"", "\"<Joystick>/stick\"", "/maps/0/bindings/0/path",
                    "unknown device"},
        BrokenAsset{"\"action\": \"Fire\"", "\"action\": \"Fier\"", "/maps/0/bindings/11/action",
                    "no action \"Fier\""},
        BrokenAsset{"\"2DVector\"", "\"3DVector\"", "/maps/0/bindings/1/path", "unknown composite"},
        BrokenAsset{"\"name\": \"up\"", "\"name\": \"forward\"", "/maps/0/bindings/2/name", "unknown part"},
        BrokenAsset{"\"type\": \"Button\"", "\"type\": \"Toggle\"", "/maps/0/actions/1/type",
                    "unknown action type"},
        BrokenAsset{"\"processors\": \"\"", "\"processors\": \"invert\"", "/maps/0/actions/0/processors",
                    "not supported"},
        BrokenAsset{"\"isPartOfComposite\": false", "\"isPartOfComposite\": true", "/maps/0/bindings/0",
                    "must follow its composite"},
        BrokenAsset{"\"maps\": [", "\"maps\": [[", "", "malformed JSON"}));

}  // namespace
