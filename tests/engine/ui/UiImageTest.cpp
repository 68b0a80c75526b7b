#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::FillMethod;
using engine::UiBox;
using engine::Vec2;

class FilledImage : public ::testing::Test {
protected:
    FilledImage() {
        image.imageType = engine::ImageType::Filled;
        image.fillMethod = FillMethod::Radial360;
    }
    // Where the drawn triangles lie: their area and the centre of that area.
    double Area() {
        list.Clear();
        image.AppendTo(list, rect, 1.0f);
        return list.Area();
    }
    Vec2 Centroid() {
        double area = 0.0;
        Vec2 sum(0.0f);
        const auto& v = list.Vertices();
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            const float t = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            sum += (a + b + c) / 3.0f * t;
            area += t;
        }
        return area > 0.0 ? sum / static_cast<float>(area) : Vec2(0.0f);
    }

    engine::World world;
    engine::UiImage& image = world.CreateObject("Ring").AddComponent<engine::UiImage>();
    engine::UiDrawList list;
    const UiBox rect{{100, 200}, {300, 200}};  // not square, so corners are not at 45 degrees
    const double full = 300.0 * 200.0;
};

TEST_F(FilledImage, RadialFillCoversItsShareOfTheRectangle) {
    const std::pair<float, double> cases[] = {{0.0f, 0.0}, {0.125f, 0.125}, {0.25f, 0.25}, {0.5f, 0.5},
                                              {0.8f, 0.8}, {1.0f, 1.0},     {1.5f, 1.0},   {-0.5f, 0.0}};
    for (const auto& [amount, share] : cases) {
        SCOPED_TRACE(amount);
        image.fillAmount = amount;
        // Equal angles do not cover equal areas of a rectangle, except at quarters and at the
        // diagonals; 0.125 and 0.8 are checked against the exact corner-to-edge geometry below.
        if (amount == 0.125f) {
            // From the top middle towards the top right corner: a triangle up to x at 45 degrees.
            EXPECT_NEAR(Area(), 0.5 * 100.0 * 100.0, 1e-2);
        } else if (amount == 0.8f) {
            // 288 degrees: the sweep stops 18 degrees above the left middle, on the left edge
            // 150 * tan(18) above the centre; the rest of the top-left quarter is missing.
            const double rise = 150.0 * std::tan(18.0 * 3.14159265358979 / 180.0);
            const double missing = 0.5 * 150.0 * (100.0 - rise) + 0.5 * 150.0 * 100.0;
            EXPECT_NEAR(Area(), full - missing, 1e-1);
        } else {
            EXPECT_NEAR(Area(), share * full, 1e-2);
        }
    }
}

TEST_F(FilledImage, RadialFillStartsAtTheOriginAndTurnsBothWays) {
    image.fillAmount = 0.25f;
    const Vec2 centre = rect.Center();
    struct Case {
        int origin;
        bool clockwise;
        Vec2 quadrant;  // the sign of the covered quarter's offset from the centre (y down)
    };
    const Case cases[] = {
        {0, true, {1, -1}}, {0, false, {-1, -1}}, {1, true, {1, 1}}, {2, true, {-1, 1}}, {3, true, {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin * 10 + c.clockwise);
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        EXPECT_NEAR(Area(), 0.25 * full, 1e-2);
        const Vec2 offset = Centroid() - centre;
        EXPECT_GT(offset.x * c.quadrant.x, 0.0f);
        EXPECT_GT(offset.y * c.quadrant.y, 0.0f);
    }
}

TEST_F(FilledImage, HorizontalAndVerticalFillsGrowFromTheirOrigin) {
    image.fillAmount = 0.3f;
    struct Case {
        FillMethod method;
        int origin;
        UiBox expected;
        UiBox uv;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {{100, 200}, {90, 200}}, {{0, 0}, {0.3f, 1}}},
        {FillMethod::Horizontal, 1, {{310, 200}, {90, 200}}, {{0.7f, 0}, {0.3f, 1}}},
        {FillMethod::Vertical, 0, {{100, 340}, {300, 60}}, {{0, 0.7f}, {1, 0.3f}}},
        {FillMethod::Vertical, 1, {{100, 200}, {300, 60}}, {{0, 0}, {1, 0.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        Area();
        ASSERT_EQ(list.Vertices().size(), 6u);
        const auto& top_left = list.Vertices()[0];
        const auto& bottom_right = list.Vertices()[2];
        EXPECT_NEAR(top_left.position.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(top_left.position.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(bottom_right.position.x, c.expected.Max().x, 1e-3f);
        EXPECT_NEAR(bottom_right.position.y, c.expected.Max().y, 1e-3f);
        EXPECT_NEAR(top_left.uv.x, c.uv.min.x, 1e-5f);
        EXPECT_NEAR(top_left.uv.y, c.uv.min.y, 1e-5f);
        EXPECT_NEAR(bottom_right.uv.x, c.uv.Max().x, 1e-5f);
        EXPECT_NEAR(bottom_right.uv.y, c.uv.Max().y, 1e-5f);
    }
}

TEST_F(FilledImage, ABarOfASlicedSpriteIsTheWholePanelCutToItsShare) {
    image.sprite = engine::Sprite::RoundedPanel("Bar", 64, 64, 12.0f, {1, 1, 1, 1}, {1, 1, 1, 1}, 2.0f);
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.3f;
    // Its corner cells keep their size (14 pixels at scale 1) however little is filled, and
    // nothing is drawn past the filled 90 of 300.
    EXPECT_NEAR(Area(), 0.3 * full, 1e-2);
    ASSERT_FALSE(list.Vertices().empty());
    EXPECT_EQ(list.Vertices()[2].position, Vec2(114, 214));
    for (const engine::UiVertex& v : list.Vertices()) EXPECT_LE(v.position.x, 190.0f + 1e-3f);
    EXPECT_FALSE(list.Clip().has_value());  // the list's clip is as it was
}

TEST(SlicedImage, KeepsItsCornersAndStretchesTheMiddle) {
    engine::World world;
    auto& image = world.CreateObject("Panel").AddComponent<engine::UiImage>();
    image.sprite = engine::Sprite::RoundedPanel("Panel", 64, 64, 12.0f, {0, 0, 0.3f, 1}, {1, 1, 1, 1}, 2.0f);
    image.imageType = engine::ImageType::Sliced;
    image.color = {1, 1, 1, 0.5f};
    engine::UiDrawList list;
    // At 2 pixels per canvas unit the 14-pixel border is 28 pixels on screen.
    image.AppendTo(list, {{0, 0}, {400, 100}}, 2.0f);
    ASSERT_EQ(list.Vertices().size(), 9u * 6u);
    EXPECT_EQ(list.Vertices()[2].position, Vec2(28, 28));  // the top-left corner cell ends
    EXPECT_NEAR(list.Vertices()[2].uv.x, 14.0f / 64.0f, 1e-6f);
    EXPECT_EQ(list.Vertices()[6 * 4].position, Vec2(28, 28));  // the middle cell starts there
    EXPECT_EQ(list.Vertices()[6 * 4 + 2].position, Vec2(400 - 28, 100 - 28));
    EXPECT_NEAR(list.Area(), 400.0 * 100.0, 1e-3);
    EXPECT_EQ(list.Vertices()[0].color.a, 0.5f);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].sprite, image.sprite);

    // Too small for both borders: they shrink evenly and still cover it exactly.
    list.Clear();
    image.AppendTo(list, {{0, 0}, {40, 40}}, 2.0f);
    EXPECT_NEAR(list.Area(), 40.0 * 40.0, 1e-3);
}

}  // namespace

namespace {

TEST(PaintedSprite, IsPaintedOnceAtTheFirstAskForItsPixelsFromAnyThread) {
    std::atomic<int> paints{0};
    const auto sprite = std::make_shared<const engine::Sprite>("Late", 2, 1, [&paints] {
        ++paints;
        return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(sprite->Width(), 2);
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) readers.emplace_back([&sprite] { EXPECT_EQ(sprite->Pixels().size(), 8u); });
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(sprite->Pixels()[4], 5);

    // A painter that gives the wrong size is refused where the pixels are asked for, each time.
    const engine::Sprite wrong("Wrong", 2, 2, [] { return std::vector<std::uint8_t>(3); });
    EXPECT_THROW(wrong.Pixels(), std::invalid_argument);
    EXPECT_THROW(wrong.Pixels(), std::invalid_argument);
}

}  // namespace
