/*
 * Loads UI components from JSON text through a ContentLoader and checks what arrives in their
 * fields, which ContentError a bad value gives, and what a copy of a pressed button takes over.
 * The JSON names component types and sprites as text, so the fixture registers both before a test
 * loads anything. Objects come either straight into the fixture's world or as templates that are
 * instantiated there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"
#include "tests/engine/core/TemplateCopy.h"

namespace {

class UiContent : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this registration and the Add of "Ring" repeat
    // within one run of the program and have to bear repetition.
    UiContent() {
        engine::RegisterUiComponents();
        engine::SpriteLibrary::Add(engine::Sprite::Solid("Ring", 4, 4, {1, 1, 1, 1}));
    }
    // "hud.json" is only a label, as the text comes from memory; the error test expects it back
    // from File(). Malformed JSON throws nlohmann's own parse error before the loader sees it, not
    // a ContentError.
    std::vector<engine::SceneObject*> Load(const std::string& text) {
        return engine::ContentLoader(world).LoadObjects(nlohmann::json::parse(text), "hud.json");
    }
    engine::World world;
};

TEST_F(UiContent, ComponentsLoadTheirFieldsByName) {
    const auto roots =
        Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2}],
        "children": [
          {"name": "Timer", "components": [
             {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [200, 200]},
             {"type": "UiImage", "sprite": "Ring", "imageType": "Filled"}]},
          {"name": "Lives", "components": [{"type": "UiText", "text": "3x", "alignment": "UpperLeft", "color": [1, 0, 0, 1]}]},
          {"name": "List", "components": [{"type": "UiList", "layout": "Grid", "columns": 4},
                                          {"type": "UiScrollView", "horizontal": true, "wheelStep": 60}]},
          {"name": "Slam", "components": [{"type": "OnScreenButton", "controlPath": "<Gamepad>/buttonEast"},
                                          {"type": "UiButton", "interactable": false}]}]}]})");
    // Only Canvas stands at the top level and the other four objects are its children, hence one
    // root. The check is fatal because roots[0] is dereferenced next.
    ASSERT_EQ(roots.size(), 1u);
    engine::SceneObject& canvas = *roots[0];
    // Compares with what the library finds under the same name, so the text "Ring" must have been
    // resolved to that sprite.
    EXPECT_EQ(canvas.FindChild("Timer")->GetComponent<engine::UiImage>()->sprite,
              engine::SpriteLibrary::Find("Ring"));
    EXPECT_EQ(canvas.FindChild("Timer")->GetComponent<engine::UiImage>()->imageType,
              engine::ImageType::Filled);
    EXPECT_EQ(canvas.FindChild("Lives")->GetComponent<engine::UiText>()->alignment,
              engine::TextAnchor::UpperLeft);
    EXPECT_EQ(canvas.FindChild("Lives")->GetComponent<engine::UiText>()->text, "3x");
    EXPECT_EQ(canvas.FindChild("List")->GetComponent<engine::UiList>()->layout, engine::UiListLayout::Grid);
    EXPECT_TRUE(canvas.FindChild("List")->GetComponent<engine::UiScrollView>()->horizontal);
    // The JSON holds the integer 60 and the field is a float; 60 has an exact float form, so plain
    // equality is enough.
    EXPECT_EQ(canvas.FindChild("List")->GetComponent<engine::UiScrollView>()->wheelStep, 60.0f);
    EXPECT_EQ(canvas.FindChild("Slam")->GetComponent<engine::OnScreenButton>()->controlPath,
              "<Gamepad>/buttonEast");
    EXPECT_FALSE(canvas.FindChild("Slam")->GetComponent<engine::UiButton>()->interactable);
}

TEST_F(UiContent, UnknownSpritesAndNamesAreContentErrors) {
    // Each case pairs one faulty component with a fragment of the message it must cause: an
    // unknown sprite, an unknown enum name, and a number where an enum name belongs.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "UiImage", "sprite": "Missing"})", "no sprite \"Missing\""},
        {R"({"type": "UiImage", "fillMethod": "Radial90"})",
         "expected one of Horizontal, Vertical, Radial360"},
        {R"({"type": "UiText", "alignment": 3})", "expected one of UpperLeft"},
    };
    for (const auto& [component, problem] : cases) {
        SCOPED_TRACE(component);
        try {
            Load(std::string(R"({"objects": [{"name": "E", "components": [)") + component + "]}]}");
            // Reached only if Load returns normally. It is not fatal, so the remaining cases still
            // run; an exception of another type passes the catch below and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            // A substring search leaves the rest of the message free: the third case checks just
            // the start of the list of allowed names.
            EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << error.what();
            EXPECT_EQ(error.File(), "hud.json");
        }
    }
}

TEST_F(UiContent, ACopyOfAButtonAndATextKeepsEveryFieldButNoPointerHoldingIt) {
    engine::SpriteLibrary::Add(engine::Sprite::Solid("Grey", 4, 4, {0.5f, 0.5f, 0.5f, 1}));
    const std::string text = R"({"templates": [{"name": "Copied", "components": [
        {"type": "UiRect", "size": [300, 80]},
        {"type": "UiImage", "sprite": "Ring"},
        {"type": "UiButton", "interactable": true, "targetImage": "Copied/Face", "normalSprite": "Ring",
         "disabledSprite": "Grey", "pressedTint": [0.5, 0.6, 0.7, 1], "disabledTint": [0.2, 0.2, 0.2, 1]},
        {"type": "UiText", "text": "PLAY", "fontSize": 48, "color": [1, 1, 0, 1], "alignment": "LowerRight",
         "wrap": false, "drawScale": 1.2, "outlineColor": [0, 0, 0, 1], "outlineWidth": 3, "raycastTarget": true}],
        "children": [{"name": "Face", "components": [{"type": "UiImage", "sprite": "Grey"}]}]}]})";
    // The target path "Copied/Face" starts at the template's own root, so it leads to the child
    // declared in the same template.
    engine::ContentLoader(world).LoadTemplates(nlohmann::json::parse(text), "copied.json");
    const engine::SceneObject& button = world.Templates().Get("Copied");
    engine::SceneObject& live = world.Instantiate(button);
    // The press goes straight to the component, without the UI system, to give the live button
    // state that no JSON field sets.
    live.GetComponent<engine::UiButton>()->OnPointerDown(1, {0, 0});
    // Without a held original, the later check that the copy is not held would prove nothing.
    ASSERT_TRUE(live.GetComponent<engine::UiButton>()->IsHeld());

    // Two sources are copied: the untouched template, whose result is dropped, and the live button
    // while it is held.
    kelm_test::CopyKeepingFields(world, button);
    engine::SceneObject& copy = kelm_test::CopyKeepingFields(world, live);
    const auto* copied = copy.GetComponent<engine::UiButton>();
    EXPECT_FALSE(copied->IsHeld()) << "the finger is on the original";
    // A copy that took over the original's pointer would still target the original's Face, so the
    // target is compared with the child found under the copy.
    EXPECT_EQ(copied->Target(), copy.FindChild("Face")->GetComponent<engine::UiImage>()) << "its own face";
}

}  // namespace
