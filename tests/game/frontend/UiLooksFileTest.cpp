/*
 * Reads looks documents and checks the values that come out, the components built under them and
 * the messages for faulty ones. A document goes through ReadUiLooks, which returns an engine half
 * and a frontend half. UiLooks::Use makes the engine half current, while UseUiLooks takes a file
 * path and serves both halves. The looks in use are shared by the whole process, so the fixture
 * restores the shipped ones after each test.
 */
#include "game/frontend/UiLooksFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/frontend/MenuList.h"
#include "game/frontend/ShopItemUI.h"

namespace game::test {
namespace {

const std::string kLooks = engine::AssetPath("ui/looks.json").string();

// Puts the shipped looks back, whatever a test made current.
class UiLooksFileTest : public ::testing::Test {
protected:
    void TearDown() override { UseUiLooks(kLooks); }
};

TEST_F(UiLooksFileTest, TheShippedLooksGiveThePanelsTheContentNames) {
    const UiLooksFile looks = ReadUiLooks(engine::ContentLoader::ReadJson(kLooks), kLooks);
    std::vector<std::string> names;
    for (const engine::PanelLook& panel : looks.engine.panels) names.push_back(panel.name);
    // The vector comparison fixes the order as well as the names: they are alphabetical, the order
    // in which nlohmann::json keeps the keys of an object.
    EXPECT_EQ(names, (std::vector<std::string>{"UiButton", "UiButtonOff", "UiButtonPrimary", "UiPanel"}));
    UseUiLooks(kLooks);
    for (const std::string& name : names) EXPECT_NE(engine::SpriteLibrary::Find(name), nullptr) << name;
}

TEST_F(UiLooksFileTest, ComponentsMadeAfterTheLooksTakeTheirColoursAndThePanelsArePaintedAnew) {
    nlohmann::json document = engine::ContentLoader::ReadJson(kLooks);
    document["button"]["pressedTint"] = {0.1, 0.2, 0.3, 1};
    document["text"]["outlineColor"] = {0.3, 0.2, 0.1, 1};
    document["shop"]["disabledPriceColor"] = {0.4, 0.4, 0.4, 1};
    document["menu"]["lockedTitleColor"] = {0.9, 0.1, 0.1, 1};
    document["panels"]["UiPanel"]["fill"] = {0, 0, 1, 1};
    // The name passed here stands at the head of error messages; the values come from the edited
    // document in memory.
    UiLooksFile looks = ReadUiLooks(document, "looks.json");
    // Just the engine half is moved out, so looks.frontend can still be read below. The frontend
    // colours are checked in the struct because this call does not make them current.
    engine::UiLooks::Use(std::move(looks.engine));

    EXPECT_EQ(engine::UiButton().pressedTint, engine::Vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(engine::UiText().outlineColor, engine::Vec4(0.3f, 0.2f, 0.1f, 1.0f));
    EXPECT_EQ(looks.frontend.disabledPriceColor, engine::Vec4(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(looks.frontend.lockedTitleColor, engine::Vec4(0.9f, 0.1f, 0.1f, 1.0f));
    // The panel is repainted: its middle pixel is the new fill.
    const auto panel = engine::SpriteLibrary::Find("UiPanel");
    ASSERT_NE(panel, nullptr);
    // Four bytes a pixel, rows one after another: a 96 by 96 panel would give (48 * 96 + 48) * 4 =
    // 18624. That byte is red and the one two further on is blue, so the fill {0, 0, 1, 1} reads 0
    // and 255.
    const std::size_t middle =
        (static_cast<std::size_t>(panel->Height() / 2 * panel->Width() + panel->Width() / 2)) * 4;
    EXPECT_EQ(panel->Pixels()[middle], 0);
    EXPECT_EQ(panel->Pixels()[middle + 2], 255);
}

TEST_F(UiLooksFileTest, TheFocusRingRoundsItsCornersAsTheButtonsDoUnlessItSaysOtherwise) {
    nlohmann::json document = engine::ContentLoader::ReadJson(kLooks);
    document["panels"]["UiButton"]["corner"] = 20;
    // With its own corner erased, the focus ring takes the 20 just given to UiButton; once 12 is
    // written below, that wins.
    document["focus"].erase("corner");
    EXPECT_EQ(ReadUiLooks(document, "looks.json").engine.focus.corner, 20.0f);
    document["focus"]["corner"] = 12;
    EXPECT_EQ(ReadUiLooks(document, "looks.json").engine.focus.corner, 12.0f);
}

TEST_F(UiLooksFileTest, TheGamesComponentsTakeTheLooksOfTheFileInUse) {
    nlohmann::json document = engine::ContentLoader::ReadJson(kLooks);
    document["shop"]["disabledPriceColor"] = {0.4, 0.4, 0.4, 1};
    document["menu"]["lockedButtonColor"] = {0.2, 0.2, 0.2, 1};
    const std::string file = ::testing::TempDir() + "looks.json";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before UseUiLooks opens it.
    std::ofstream(file) << document.dump();
    UseUiLooks(file);
    EXPECT_EQ(ShopItemUI().disabledPriceColor, engine::Vec4(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(MenuList().lockedButtonColor, engine::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
}

TEST_F(UiLooksFileTest, AFaultNamesTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each document holds one fault. In the corner case the size is 96 by 40, so half the smaller
    // side is 20 and a corner of 21 is just too large.
    for (const Case& fault : {
             Case{R"({"stick": {"ring": [1, 1, 1, 1]}})", "looks.json: at /stick/ring: unknown key \"ring\""},
             Case{R"({"focus": {"glowAlpha": 2}})",
                  "looks.json: at /focus/glowAlpha: expected a number from 0 to 1"},
             Case{R"({"panels": {"P": {"size": [4, 96]}}})",
                  "looks.json: at /panels/P/size/0: expected a number from 8 to 1024"},
             Case{R"({"panels": {"P": {"size": [96, 40], "corner": 21}}})",
                  "looks.json: at /panels/P/corner: expected at most half the panel's width and height"},
             Case{R"({"text": {"outlineColor": [0, 0, 0]}})",
                  "looks.json: at /text/outlineColor: expected an array of 4 numbers"},
             Case{R"([])", "looks.json: at /: expected an object"},
         }) {
        try {
            ReadUiLooks(nlohmann::json::parse(fault.json), "looks.json");
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted " << fault.json;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), fault.error);
        }
    }
}

}  // namespace
}  // namespace game::test
