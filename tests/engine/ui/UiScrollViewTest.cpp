#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::UiBox;
using engine::Vec2;

// A 1920 x 1080 screen (one pixel per canvas unit): a window 600 x 400 at (200, 100) whose
// vertical list holds rows of 600 x 100, 20 apart; a button "Below" under the window.
class UiScrollViewTest : public ::testing::Test {
protected:
    UiScrollViewTest() {
        canvas.AddComponent<engine::Canvas>();
        screen.AddComponent<engine::UiRect>().Stretch();
        window.AddComponent<engine::UiRect>().Place({0, 0}, {600, 400}, {200, 100});
        auto& list = window.AddComponent<engine::UiList>();
        list.spacing = {20, 20};
        list.padding = {0, 0, 0, 10};
        scroll = &window.AddComponent<engine::UiScrollView>();
        AddButton(screen, "Below", {200, 600}, {600, 100});
    }

    void AddRows(int count) {
        for (int i = 0; i < count; ++i) AddButton(window, "Row" + std::to_string(i), {0, 0}, {600, 100});
    }
    engine::UiButton& AddButton(engine::SceneObject& parent, const std::string& name, Vec2 topLeft,
                                Vec2 size) {
        auto& object = parent.CreateChild(name);
        object.AddComponent<engine::UiRect>().Place({0, 0}, size, topLeft);
        object.AddComponent<engine::UiImage>().raycastTarget = true;
        auto& made = object.AddComponent<engine::UiButton>();
        made.onClick.Add([this, name] { clicks.push_back(name); });
        return made;
    }
    UiBox RectOf(const std::string& name) {
        ui.Layout();
        for (const engine::UiSystem::Node& node : ui.Nodes()) {
            if (node.object->Name() == name) return node.rect;
        }
        ADD_FAILURE() << "no node " << name;
        return {};
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }
    // A finger down at one pixel, moved through the others, and up at the last.
    void Gesture(const std::vector<Vec2>& pixels) {
        ui.Layout();
        ui.PointerDown(0, pixels.front());
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            ui.PointerMove(0, pixels[i]);
            ui.Layout();
        }
        ui.PointerUp(0, pixels.back());
        ui.Layout();
    }

    engine::World world;
    engine::UiSystem& ui = world.GetService<engine::UiSystem>();
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    engine::SceneObject& screen = canvas.CreateChild("Screen");
    engine::SceneObject& window = screen.CreateChild("Window");
    engine::UiScrollView* scroll = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiScrollViewTest, RowsThatFitStayAsTheListPutsThemAndDoNotMove) {
    AddRows(3);
    EXPECT_EQ(RectOf("Row2"), (UiBox{{200, 340}, {600, 100}}));
    EXPECT_EQ(scroll->MaxOffset(), Vec2(0.0f));
    scroll->ScrollTo({0, 300});
    Gesture({{500, 150}, {500, 120}, {500, 60}});
    EXPECT_EQ(RectOf("Row0"), (UiBox{{200, 100}, {600, 100}}));
    EXPECT_EQ(clicks, std::vector<std::string>{}) << "the drag left the row";
}

TEST_F(UiScrollViewTest, TheOffsetStaysBetweenTheTopAndTheLastRowWithTheListsFarPadding) {
    AddRows(10);  // 10 rows: 1000 + 9 x 20 + 10 = 1190 tall in a window of 400
    ui.Layout();
    EXPECT_EQ(scroll->MaxOffset(), Vec2(0.0f, 790.0f));
    scroll->ScrollTo({50, 5000});
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 790.0f)) << "no sideways scroll in a vertical view";
    EXPECT_EQ(RectOf("Row9").Max().y, 500.0f - 10.0f);
    scroll->ScrollBy({0, -10000});
    EXPECT_EQ(RectOf("Row0").min.y, 100.0f);
    // Rows taken away: the offset follows the shorter content at the next layout.
    scroll->ScrollTo({0, 790});
    for (int i = 3; i < 10; ++i) world.Destroy(*world.Find("Canvas/Screen/Window/Row" + std::to_string(i)));
    ui.Layout();
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 0.0f));
}

TEST_F(UiScrollViewTest, ATapPressesARowAndADragPastTheSlopScrollsWithoutPressing) {
    AddRows(10);
    Gesture({{500, 150}, {504, 144}, {500, 150}});  // 7 px: within the slop
    EXPECT_EQ(clicks, std::vector<std::string>{"Row0"});
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f));
    // Up by 30 (the drag starts there), then 200 more: the content follows the finger.
    Gesture({{500, 450}, {500, 420}, {500, 220}});
    EXPECT_EQ(clicks, std::vector<std::string>{"Row0"}) << "the drag pressed nothing";
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 200.0f));
    // A drag from the gap between two rows moves the view too, and stops at the end.
    Gesture({{500, 215}, {500, 180}, {500, -2000}});
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 790.0f));
    // A sideways swipe is no drag of a vertical view: the row under it is pressed and let go
    // outside, so nothing clicks and nothing moves.
    Gesture({{300, 150}, {700, 152}, {1900, 150}});
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 790.0f));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiScrollViewTest, TheWheelScrollsTheViewUnderTheMouseOnly) {
    AddRows(10);
    ui.Layout();
    ui.Wheel({500, 300}, {0, -1});  // towards the player: further down the list
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 120.0f));
    ui.Wheel({500, 650}, {0, -1});   // over the button below the window
    ui.Wheel({1500, 300}, {0, -1});  // over nothing
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 120.0f));
    ui.Wheel({500, 300}, {0, 3});
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f));
    // Through the input system and its timeline path, as a player's wheel comes.
    auto& input = world.GetService<engine::InputSystem>();
    input.MouseMove({500.0f / 1920.0f, 300.0f / 1080.0f});
    input.MouseWheel({0, -2});
    Tick();
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 240.0f));
    ASSERT_TRUE(input.SetValue("<Mouse>/scroll", {0, -1}));
    Tick();
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f, 360.0f));
}

TEST_F(UiScrollViewTest, EveryRowIsDrawnAndHitOnlyInsideTheWindow) {
    AddRows(10);
    ui.Layout();
    scroll->ScrollTo({0, 150});
    engine::UiDrawList list;
    ui.BuildDrawList(list);
    const UiBox inside{{200, 100}, {600, 400}};
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        if (node.object->Parent() != &window) continue;
        ASSERT_TRUE(node.clip.has_value()) << node.object->Name();
        EXPECT_EQ(*node.clip, inside);
    }
    for (const engine::UiVertex& vertex : list.Vertices()) {
        if (vertex.position.y >= 600.0f || vertex.position.x > inside.Max().x + 1.0f)
            continue;  // below, the bar
        EXPECT_GE(vertex.position.y, inside.min.y);
        EXPECT_LE(vertex.position.y, inside.Max().y);
        EXPECT_GE(vertex.position.x, inside.min.x);
    }
    // Rows 1 to 4 show, cut at the window's edges (70 + 100 + 100 + 70 tall), with the bar beside
    // the window (its track and a thumb of 400 x 400 / 1190) and the button below.
    const double bar = 8.0 * 400.0 + 8.0 * (400.0 * 400.0 / 1190.0);
    EXPECT_NEAR(list.Area(), 600.0 * 340.0 + bar + 600.0 * 100.0, 0.5);
    // Row0 is scrolled out above the window (-50 to 50): a tap there reaches what is under it.
    EXPECT_EQ(ui.HitTest({500, 60}).object, nullptr);
    EXPECT_EQ(ui.HitTest({500, 130}).object->Name(), "Row1");
    EXPECT_EQ(ui.HitTest({500, 650}).object->Name(), "Below");
}

TEST_F(UiScrollViewTest, TheKeysWalkDownTheListAndTheFocusedRowScrollsIntoView) {
    AddRows(6);
    screen.AddComponent<engine::UiNavigation>();
    auto& input = world.GetService<engine::InputSystem>();
    Tick(20);
    const auto tap = [&](const char* control) {
        input.Press(control);
        Tick();
        input.Release(control);
        Tick();
    };
    tap("<Keyboard>/downArrow");  // shows the focus on Row0
    const UiBox view{{200, 100}, {600, 400}};
    for (int i = 1; i < 6; ++i) {
        tap("<Keyboard>/downArrow");
        const engine::UiButton* focused = ui.Navigator().Focused(ui);
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->Owner().Name(), "Row" + std::to_string(i));
        const UiBox row = RectOf(focused->Owner().Name());
        EXPECT_GE(row.min.y, view.min.y) << i;
        EXPECT_LE(row.Max().y, view.Max().y) << i;
    }
    EXPECT_EQ(scroll->Offset(), scroll->MaxOffset()) << "the last row: as far as the list goes";
    tap("<Keyboard>/downArrow");
    EXPECT_EQ(ui.Navigator().Focused(ui)->Owner().Name(), "Below") << "out of the list to what lies under it";
    tap("<Keyboard>/upArrow");
    tap("<Keyboard>/upArrow");
    tap("<Keyboard>/upArrow");
    tap("<Keyboard>/upArrow");
    tap("<Keyboard>/upArrow");
    tap("<Keyboard>/upArrow");
    EXPECT_EQ(ui.Navigator().Focused(ui)->Owner().Name(), "Row0");
    EXPECT_EQ(scroll->Offset(), Vec2(0.0f)) << "back at the top";
}

TEST(UiDrawListClip, ATriangleIsCutToTheClipWithItsTextureAndColourFollowing) {
    engine::UiDrawList list;
    list.SetClip(UiBox{{0, 0}, {50, 100}});
    list.AddQuad(nullptr, {{0, 0}, {100, 100}}, {{0, 0}, {1, 1}}, {1, 0, 0, 1});
    EXPECT_NEAR(list.Area(), 50.0 * 100.0, 1e-3);
    for (const engine::UiVertex& vertex : list.Vertices()) {
        EXPECT_LE(vertex.position.x, 50.0f);
        EXPECT_NEAR(vertex.uv.x, vertex.position.x / 100.0f, 1e-6);
    }
    const std::size_t before = list.Vertices().size();
    list.AddQuad(nullptr, {{60, 0}, {10, 10}}, {{0, 0}, {1, 1}}, {1, 0, 0, 1});
    EXPECT_EQ(list.Vertices().size(), before) << "wholly outside: nothing added";
    list.SetClip(std::nullopt);
    list.AddQuad(nullptr, {{60, 0}, {10, 10}}, {{0, 0}, {1, 1}}, {1, 0, 0, 1});
    EXPECT_NEAR(list.Area(), 5000.0 + 100.0, 1e-3);
}

}  // namespace
