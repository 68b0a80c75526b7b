/*
 * Checks UI layout from the whole screen down to single elements. The canvas tests set a screen,
 * run UiSystem::Layout and convert the resulting canvas rectangles to pixels; the UiRect test
 * calls Compute directly with a parent box; the list tests add rows and read their rectangles
 * after Layout. Changes to components show up in CanvasRect only after another Layout, so each
 * list test runs it again after changing a setting.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::UiBox;
using engine::Vec2;

// Compares position and size within a thousandth of a unit. Failures are reported at these lines
// rather than the caller's, which is why the table-driven test below adds a SCOPED_TRACE.
void ExpectBox(const UiBox& actual, const UiBox& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

// One device: the full screen and its safe area in pixels, with the scale and canvas size they
// should give. The canvas size is the safe area divided by the scale, so a notch makes the canvas
// smaller.
struct Screen {
    const char* name;
    Vec2 size;
    UiBox safe;
    float scale;      // expected pixels per canvas unit
    Vec2 canvasSize;  // expected, canvas units
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Screen. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class CanvasOnScreens : public ::testing::TestWithParam<Screen> {};

// A HUD element in the top left corner and a control in the bottom right, as the battle has.
TEST_P(CanvasOnScreens, FitsTheReferenceInsideTheSafeArea) {
    const Screen& screen = GetParam();
    engine::World world;
    auto& ui = world.GetService<engine::UiSystem>();
    // The screen has to be known before Layout, which derives the canvas scale and size from it.
    ui.SetScreen(screen.size, screen.safe);
    auto& root = world.CreateObject("Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    auto& hud = root.CreateChild("Hud").AddComponent<engine::UiRect>().Place({0, 0}, {300, 100}, {40, 30});
    auto& attack =
        root.CreateChild("Attack").AddComponent<engine::UiRect>().Place({1, 1}, {200, 200}, {-60, -60});
    ui.Layout();

    EXPECT_NEAR(canvas.Scale(), screen.scale, 1e-4f);
    EXPECT_NEAR(canvas.Size().x, screen.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas.Size().y, screen.canvasSize.y, 1e-2f);
    // Both stay inside the safe area, at the same distance from its corners in canvas units.
    const UiBox hudOnScreen = canvas.CanvasToScreen(hud.CanvasRect());
    const UiBox attackOnScreen = canvas.CanvasToScreen(attack.CanvasRect());
    // On the notched screen the safe area starts at x = 90 and the scale is 1, so the element
    // starts at (130, 30).
    ExpectBox(hudOnScreen, {screen.safe.min + Vec2(40, 30) * screen.scale, Vec2(300, 100) * screen.scale});
    // The offset of -60 and the size of 200 put the near corner 260 units from the safe area's far
    // corner. On the 1440 x 1080 screen that is 260 * 0.75 = 195 pixels, giving (1245, 885).
    ExpectBox(attackOnScreen,
              {screen.safe.Max() - Vec2(260, 260) * screen.scale, Vec2(200, 200) * screen.scale});
    for (const UiBox& box : {hudOnScreen, attackOnScreen}) {
        EXPECT_GE(box.min.x, screen.safe.min.x - 1e-3f);
        EXPECT_GE(box.min.y, screen.safe.min.y - 1e-3f);
        EXPECT_LE(box.Max().x, screen.safe.Max().x + 1e-3f);
        EXPECT_LE(box.Max().y, screen.safe.Max().y + 1e-3f);
    }
}

// The expected scale is the smaller of safe width / 1920 and safe height / 1080, so the whole
// reference fits and the other axis gains room. For 1440 x 1080 that is min(0.75, 1) = 0.75, and
// the canvas becomes 1920 x 1440.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasOnScreens,
    ::testing::Values(
        Screen{"16:9", {1920, 1080}, {{0, 0}, {1920, 1080}}, 1.0f, {1920, 1080}},
        Screen{"16:9 small", {1280, 720}, {{0, 0}, {1280, 720}}, 2.0f / 3.0f, {1920, 1080}},
        Screen{"19.5:9", {2340, 1080}, {{0, 0}, {2340, 1080}}, 1.0f, {2340, 1080}},
        // A notch on the left and rounded corners on the right.
        Screen{"19.5:9 notched", {2340, 1080}, {{90, 0}, {2190, 1080}}, 1.0f, {2190, 1080}},
        Screen{"4:3", {1440, 1080}, {{0, 0}, {1440, 1080}}, 0.75f, {1920, 1440}},
        Screen{"4:3 tablet", {2048, 1536}, {{0, 0}, {2048, 1536}}, 2048.0f / 1920.0f, {1920, 1440}}),
    [](const ::testing::TestParamInfo<Screen>& screen) {
        std::string name = screen.param.name;
        // Test names may not contain characters such as ':' or '.', so "19.5:9 notched" becomes
        // "19_5_9_notched". The results must stay distinct, since duplicate names are rejected.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(UiRectLayout, AnchorsPivotSizeAndOffsetPlaceTheElement) {
    // Size is added to the span between the anchors, and the pivot is the point of the element
    // that lands on the anchor position plus offset. In the inset case the width is 800 - 40 = 760
    // and the left edge is 100 + 400 - 380 = 120. In the last case 800 - 900 is clamped to 0,
    // leaving the element at the parent's middle, x = 500.
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        UiBox expected;
    };
    const UiBox parent{{100, 50}, {800, 400}};
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 60}, {0, 0}, {{450, 220}, {100, 60}}},  // centred
        {{0, 0}, {0, 0}, {0, 0}, {100, 60}, {10, 20}, {{110, 70}, {100, 60}}},                   // top left
        {{1, 1}, {1, 1}, {1, 1}, {100, 60}, {-10, -20}, {{790, 370}, {100, 60}}},          // bottom right
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {{120, 60}, {760, 380}}},       // stretched, inset
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {{100, 50}, {800, 80}}},              // top bar
        {{0.25f, 0.5f}, {0.25f, 0.5f}, {0, 1}, {50, 50}, {0, 0}, {{300, 200}, {50, 50}}},  // pivot bottom
                                                                                           // left
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-900, 0}, {0, 0}, {{500, 50}, {0, 400}}},          // never negative
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // A new world for each case keeps settings from carrying over. No canvas or Layout is
        // needed, because Compute takes the parent box as an argument.
        engine::World world;
        auto& rect = world.CreateObject("E").AddComponent<engine::UiRect>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.size = c.size;
        rect.offset = c.offset;
        ExpectBox(rect.Compute(parent), c.expected);
    }
}

class UiListLayoutTest : public ::testing::Test {
protected:
    UiListLayoutTest() {
        root.AddComponent<engine::Canvas>();
        listRect.Place({0, 0}, {600, 400}, {100, 100});
    }
    engine::UiRect& AddRow(Vec2 size) {
        auto& row = list.CreateChild("Row").AddComponent<engine::UiRect>();
        row.size = size;
        return row;
    }

    // Members are initialised in this order and each uses earlier ones, so reordering them would
    // bind references through objects that do not exist yet.
    engine::World world;
    engine::UiSystem& ui = world.GetService<engine::UiSystem>();
    engine::SceneObject& root = world.CreateObject("Canvas");
    engine::SceneObject& list = root.CreateChild("List");
    engine::UiRect& listRect = list.AddComponent<engine::UiRect>();
    engine::UiList& layout = list.AddComponent<engine::UiList>();
};

TEST_F(UiListLayoutTest, VerticalListsStackRowsAndSkipDestroyedAndInactiveOnes) {
    // The padding leaves 600 - 2 * 20 = 560 units across. The 200-wide row is centred in that,
    // starting (560 - 200) / 2 = 180 past the padding, which is 200 from the list's edge.
    layout.spacing = {0, 10};
    layout.padding = {20, 30, 20, 30};
    auto& a = AddRow({200, 50});
    auto& gone = AddRow({200, 50});
    auto& hidden = AddRow({200, 50});
    auto& b = AddRow({0, 80});  // fills the row's width
    // The removed and the hidden row must leave neither height nor spacing behind, so b follows a
    // after a single gap of 10.
    world.Destroy(gone.Owner());
    hidden.Owner().SetActive(false);
    ui.Layout();
    ExpectBox(a.CanvasRect(), {{100 + 200, 100 + 30}, {200, 50}});  // centred across
    ExpectBox(b.CanvasRect(), {{100 + 20, 100 + 30 + 50 + 10}, {560, 80}});

    // The list's height now comes from its content, 200 in place of the 400 it was given: both
    // paddings, the two visible rows and one gap.
    layout.fitContent = true;
    ui.Layout();
    EXPECT_NEAR(listRect.CanvasRect().size.y, 30 + 50 + 10 + 80 + 30, 1e-3f);
}

TEST_F(UiListLayoutTest, GridsFillRowsOfCellsAndWrap) {
    layout.layout = engine::UiListLayout::Grid;
    layout.cellSize = {150, 100};
    layout.spacing = {20, 10};
    // Three columns take 490 of the 600 units; without centring they start at the list's left
    // edge.
    layout.centerCross = false;
    std::vector<engine::UiRect*> cells;
    // The 1 x 1 size is there to be overridden, as a grid gives every cell cellSize.
    for (int i = 0; i < 7; ++i) cells.push_back(&AddRow({1, 1}));
    ui.Layout();
    // 600 wide: three cells of 150 with 20 between fit, four do not.
    ExpectBox(cells[0]->CanvasRect(), {{100, 100}, {150, 100}});
    // Columns advance by 150 + 20, so the third starts at 340; rows advance by 100 + 10.
    ExpectBox(cells[2]->CanvasRect(), {{100 + 340, 100}, {150, 100}});
    ExpectBox(cells[3]->CanvasRect(), {{100, 210}, {150, 100}});
    ExpectBox(cells[6]->CanvasRect(), {{100, 320}, {150, 100}});

    // A fixed column count replaces the one found from the width, so the third cell now opens the
    // second row and seven cells need four rows, 430 units high.
    layout.columns = 2;
    layout.fitContent = true;
    ui.Layout();
    ExpectBox(cells[2]->CanvasRect(), {{100, 210}, {150, 100}});
    EXPECT_NEAR(listRect.CanvasRect().size.y, 4 * 100 + 3 * 10, 1e-3f);
}

}  // namespace
