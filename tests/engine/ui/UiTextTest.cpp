#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiText.h"

namespace {

using engine::TextAnchor;
using engine::Vec2;

// The label has neither a rectangle nor a canvas; tests pass the box to the text directly. The
// world must be declared before the reference to the text it owns.
class TextLayout : public ::testing::Test {
protected:
    TextLayout() { text.fontSize = 40.0f; }
    engine::World world;
    engine::UiText& text = world.CreateObject("Label").AddComponent<engine::UiText>();
};

TEST_F(TextLayout, WrapsBetweenWordsAndBreaksAtNewlines) {
    text.text = "Lightning strikes every enemy around the hero\nat once";
    const Vec2 box(420, 400);
    const auto lines = text.Layout(box);
    // At least two lines from wrapping and one after the newline; the exact number depends on the
    // font's widths.
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_LE(line.width, box.x) << line.text;
    EXPECT_EQ(lines.back().text, "at once");
    std::string joined;
    // Joins the lines before the last with single spaces, which shows that wrapping lost no word
    // and left no stray space at a break.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) joined += (joined.empty() ? "" : " ") + lines[i].text;
    EXPECT_EQ(joined, "Lightning strikes every enemy around the hero");
    // Lines follow each other by the font's line height.
    EXPECT_NEAR(lines[1].position.y - lines[0].position.y, text.LineHeight(), 1e-3f);

    // Without wrapping only the newline splits the text, however wide the lines get.
    text.wrap = false;
    EXPECT_EQ(text.Layout(box).size(), 2u);
    // A word wider than the box stays whole on its own line.
    text.wrap = true;
    text.text = "Supercalifragilistic";
    const auto single = text.Layout({50, 400});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_GT(single[0].width, 50.0f);
}

TEST_F(TextLayout, AlignsTheBlockInItsRectangle) {
    text.text = "3x";
    const Vec2 box(300, 200);
    // Whatever the text leaves free in the box goes before it: none of it for upper left, half for
    // the middle, all of it for lower right.
    const float width = engine::Font::Default().Measure("3x", 40);
    const float height = text.LineHeight();
    struct Case {
        TextAnchor anchor;
        Vec2 position;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 0}},
        {TextAnchor::MiddleCenter, {(300 - width) / 2, (200 - height) / 2}},
        {TextAnchor::LowerRight, {300 - width, 200 - height}},
        {TextAnchor::UpperRight, {300 - width, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text.alignment = c.anchor;
        const auto lines = text.Layout(box);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(lines[0].position.y, c.position.y, 1e-3f);
    }
}

TEST_F(TextLayout, DrawsTintedGlyphsWithAnOutlineBeneath) {
    text.text = "Level 3/20";
    text.color = {1, 0.8f, 0.2f, 1};
    text.outlineWidth = 2.0f;
    engine::UiDrawList list;
    text.AppendTo(list, {{10, 20}, {600, 100}}, 1.5f);
    ASSERT_EQ(list.Batches().size(), 2u);  // outline first, then the glyphs
    const auto& glyphs = list.Batches()[1];
    ASSERT_NE(glyphs.sprite, nullptr);
    EXPECT_EQ(list.Vertices()[glyphs.first].color, text.color);
    // The outline reaches past the glyphs on the sides, so its sprite has to be wider.
    EXPECT_GT(list.Batches()[0].sprite->Width(), glyphs.sprite->Width());
    // Rendered at the screen's size: 40 units at 1.5 pixels each.
    EXPECT_NEAR(static_cast<float>(glyphs.sprite->Height()), engine::Font::Default().LineHeight(60), 2.0f);
    // Some glyph pixels are solid white, to be tinted by the vertex colour.
    bool solid = false;
    const auto& pixels = glyphs.sprite->Pixels();
    // A pixel is four bytes, and the bound i + 3 keeps the last read inside the buffer. The search
    // ends at the first pixel whose first and fourth bytes are both full.
    for (std::size_t i = 0; i + 3 < pixels.size() && !solid; i += 4)
        solid = pixels[i] == 255 && pixels[i + 3] == 255;
    EXPECT_TRUE(solid);

    text.text.clear();
    // Without this the vertices of the first draw would still be there and hide whether empty text
    // adds any.
    list.Clear();
    text.AppendTo(list, {{10, 20}, {600, 100}}, 1.5f);
    EXPECT_TRUE(list.Vertices().empty());
}

// A title that grows in is drawn larger from the same rendered lines: no glyphs rendered again.
TEST_F(TextLayout, ADrawScaleGrowsTheLinesAboutTheCentreWithoutRenderingThemAgain) {
    text.text = "KELM";
    // A corner and a size: 100..500 x 100..300, which puts the centre used below at (300, 200).
    const engine::UiBox rect{{100, 100}, {400, 200}};
    // Draws at one scale and returns the corners of the last batch. The sprite is handed out as a
    // shared pointer, which keeps the first one alive, so equal pointers below really mean the
    // same sprite.
    const auto bounds = [&](float drawScale, std::shared_ptr<const engine::Sprite>& sprite) {
        text.drawScale = drawScale;
        engine::UiDrawList list;
        text.AppendTo(list, rect, 1.0f);
        const auto& batch = list.Batches().back();
        sprite = batch.sprite;
        // Starts with the corners the wrong way round, so the first vertex replaces both.
        engine::Vec2 low(1e9f), high(-1e9f);
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            low = glm::min(low, list.Vertices()[i].position);
            high = glm::max(high, list.Vertices()[i].position);
        }
        return std::pair(low, high);
    };
    std::shared_ptr<const engine::Sprite> full, half;
    const auto [fullLow, fullHigh] = bounds(1.0f, full);
    const auto [halfLow, halfHigh] = bounds(0.5f, half);
    EXPECT_EQ(half, full) << "the same rendered line";
    const engine::Vec2 centre(300, 200);
    EXPECT_NEAR(halfHigh.x - halfLow.x, 0.5f * (fullHigh.x - fullLow.x), 0.01f);
    EXPECT_NEAR(halfHigh.y - halfLow.y, 0.5f * (fullHigh.y - fullLow.y), 0.01f);
    // Half the size alone would also fit text shrunk towards a corner. These two lines fix the
    // centre: an edge 80 units left of it must end up 40 left of it.
    EXPECT_NEAR((halfLow.x - centre.x), 0.5f * (fullLow.x - centre.x), 0.01f);
    EXPECT_NEAR((halfLow.y - centre.y), 0.5f * (fullLow.y - centre.y), 0.01f);
}

// A background scene load opens the sizes a scene will draw at; the main thread then measures
// with them, and threads opening the same sizes at once do not trip over each other.
TEST(Font, SizesOpenedOffTheMainThreadMeasureAsThoseOpenedOnIt) {
    engine::Font& font = engine::Font::Default();
    const float wide = font.Measure("Storm", 61);
    std::vector<std::thread> openers;
    openers.reserve(4);
    for (int i = 0; i < 4; ++i) {
        openers.emplace_back([&font] {
            for (int size = 70; size < 90; ++size) font.Prepare(size);
        });
    }
    for (std::thread& opener : openers) opener.join();
    EXPECT_GT(font.Measure("Storm", 80), wide);
    EXPECT_FLOAT_EQ(font.Measure("Storm", 61), wide);
    EXPECT_GT(font.LineHeight(75), 0.0f);
}

// A scene switch closes the sizes no screen used since the last one; a closed size opens again
// at its next use and draws the same glyphs.
TEST(Font, SizesUnusedSinceTheLastCloseAreClosedAndOpenAgainTheSame) {
    engine::Font& font = engine::Font::Default();
    const auto before = font.Render("Storm 7", 93);
    font.Prepare(94);
    engine::Font::CloseUnused();  // both used since the last call: kept
    EXPECT_GE(font.OpenSizeCount(), 2);
    font.Measure("Storm", 94);
    engine::Font::CloseUnused();  // 93 (and any other size) unused since: closed
    EXPECT_EQ(font.OpenSizeCount(), 1) << "94 kept";
    engine::Font::CloseUnused();
    EXPECT_EQ(font.OpenSizeCount(), 0);
    const auto after = font.Render("Storm 7", 93);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Width(), before->Width());
    EXPECT_EQ(after->Height(), before->Height());
    EXPECT_EQ(after->Pixels(), before->Pixels()) << "the same glyphs from a face opened again";
}

}  // namespace
