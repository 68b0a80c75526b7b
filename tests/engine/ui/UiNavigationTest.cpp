/*
 * Plays keyboard, gamepad, mouse and touch input into a world frame by frame and checks which
 * button has the focus and which ones were clicked. The fixture builds one canvas with a screen of
 * six buttons, and every click appends the button's name to a shared string. A test changes the
 * input, ticks the world so that the UI handles it, then reads the focus and that string. Time
 * counts as well as order: a screen that has just come up refuses presses for a moment, and a held
 * stick repeats after a delay.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Vec2;

// A 1920 x 1080 screen (one pixel per canvas unit) with a screen that asks for the keys:
//
//     A   L   B        (L is locked: it takes no click)
//     C       D
//       Back
class UiNavigationTest : public ::testing::Test {
protected:
    UiNavigationTest() {
        canvas.AddComponent<engine::Canvas>();
        screen.AddComponent<engine::UiRect>().Stretch();
        // The map iterates by key, so the buttons are created as A, B, C, D, L: creation order is
        // not the order on the screen.
        for (const auto& [name, topLeft] : std::map<std::string, Vec2>{{"A", {200, 200}},
                                                                       {"L", {700, 200}},
                                                                       {"B", {1200, 200}},
                                                                       {"C", {200, 500}},
                                                                       {"D", {1200, 500}}}) {
            AddButton(screen, name, topLeft, {300, 150});
        }
        AddButton(screen, "Back", {700, 800}, {300, 150});
        button["L"]->interactable = false;
        // Has to follow the AddButton calls: looking up a name the map lacks would insert a null
        // pointer.
        screen.AddComponent<engine::UiNavigation>().backButton = button["Back"];
        Tick(20);  // the screen comes up, and a third of a second later takes presses
    }

    // Also enters the button in the map under its name, so a second button of the same name would
    // replace the first one's entry.
    engine::UiButton& AddButton(engine::SceneObject& parent, const std::string& name, Vec2 topLeft,
                                Vec2 size) {
        auto& object = parent.CreateChild(name);
        object.AddComponent<engine::UiRect>().Place({0, 0}, size, topLeft);
        object.AddComponent<engine::UiImage>();
        auto& made = object.AddComponent<engine::UiButton>();
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time of a click.
        made.onClick.Add([this, name] { clicks += name; });
        button[name] = &made;
        return made;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }
    // A key pressed for a frame and let go in the next.
    void Tap(const char* control) {
        // Both ticks matter: the first lets the press be seen, the second the release, so that the
        // next Tap of the same key is a new press.
        input.Press(control);
        Tick();
        input.Release(control);
        Tick();
    }
    // An empty string stands for no focus to show, which includes a focus that exists but is
    // hidden.
    std::string Focused() {
        const engine::UiButton* focused = ui.Navigator().Focused(ui);
        return focused == nullptr ? "" : focused->Owner().Name();
    }

    // Members are initialised in the order they are declared: the references below are taken from
    // the world, and screen from canvas, so this order must stay.
    engine::World world;
    engine::InputSystem& input = world.GetService<engine::InputSystem>();
    engine::UiSystem& ui = world.GetService<engine::UiSystem>();
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    engine::SceneObject& screen = canvas.CreateChild("Screen");
    // Raw pointers that are not cleared when an object is destroyed; an entry must not be used
    // after that.
    std::map<std::string, engine::UiButton*> button;
    // Names joined in click order, so "AAA" is three clicks on A.
    std::string clicks;
};

TEST_F(UiNavigationTest, TheFocusIsHiddenUntilAKeyAndTheFirstKeyOnlyShowsIt) {
    Tick(3);
    EXPECT_EQ(Focused(), "");
    Tap("<Keyboard>/enter");
    EXPECT_EQ(Focused(), "A") << "the first in reading order";
    EXPECT_EQ(clicks, "") << "the key that shows the focus presses nothing";
    Tap("<Keyboard>/enter");
    EXPECT_EQ(clicks, "A");
}

TEST_F(UiNavigationTest, ThePushedDirectionGoesToTheNearestButtonThatWayAndSkipsOnesThatTakeNoClick) {
    struct Case {
        std::vector<const char*> keys;
        const char* reached;
    };
    const std::vector<Case> cases{
        {{"<Keyboard>/rightArrow"}, "B"},  // past the locked L
        {{"<Keyboard>/downArrow"}, "C"},
        {{"<Keyboard>/downArrow", "<Keyboard>/rightArrow"}, "D"},
        {{"<Keyboard>/downArrow", "<Keyboard>/downArrow"}, "Back"},
        {{"<Keyboard>/upArrow", "<Keyboard>/leftArrow"}, "A"},  // nothing that way: it stays
        {{"<Gamepad>/dpad/right", "<Gamepad>/dpad/down", "<Gamepad>/dpad/left"}, "C"},
        {{"<Keyboard>/rightArrow", "<Keyboard>/downArrow", "<Keyboard>/downArrow"}, "Back"},
    };
    // The cases share one fixture and the focus carries over from one to the next, so each first
    // walks back to A.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        Tap("<Keyboard>/upArrow");  // shows the focus, or keeps it where it is
        ASSERT_NE(Focused(), "");
        // Back to the start: A is up and left of everything.
        for (int i = 0; i < 3; ++i) {
            // From D, for example, up reaches B and left passes the locked L to A; the taps left
            // over find nothing that way and change nothing.
            Tap("<Keyboard>/upArrow");
            Tap("<Keyboard>/leftArrow");
        }
        ASSERT_EQ(Focused(), "A");
        for (const char* key : c.keys) Tap(key);
        EXPECT_EQ(Focused(), c.reached);
    }
    EXPECT_EQ(clicks, "");
}

TEST_F(UiNavigationTest, EnterKeypadEnterAndTheSouthButtonClickTheFocusedButtonAndEscapeAndEastGoBack) {
    // The focus was hidden, so this arrow only shows it on A and does not move it to B.
    Tap("<Keyboard>/rightArrow");
    for (const char* key : {"<Keyboard>/enter", "<Keyboard>/numpadEnter", "<Gamepad>/buttonSouth"}) Tap(key);
    EXPECT_EQ(clicks, "AAA");
    clicks.clear();
    // Back is clicked while the focus stays on A, as the held enter below confirms by clicking A.
    for (const char* key : {"<Keyboard>/escape", "<Gamepad>/buttonEast"}) Tap(key);
    EXPECT_EQ(clicks, "BackBack");
    // A held key clicks once.
    clicks.clear();
    input.Press("<Keyboard>/enter");
    // A full second, longer than the stick needs to repeat in the next test, and still one click.
    Tick(60);
    input.Release("<Keyboard>/enter");
    Tick();
    EXPECT_EQ(clicks, "A");
}

TEST_F(UiNavigationTest, TheStickStepsOncePerPushPastItsDeadZoneAndRepeatsOnlyWhenHeld) {
    Tap("<Keyboard>/downArrow");  // shows the focus on A
    input.SetValue("<Gamepad>/leftStick", {0.4f, 0.0f});
    Tick(5);
    EXPECT_EQ(Focused(), "A") << "inside the dead zone";
    input.SetValue("<Gamepad>/leftStick", {0.9f, 0.1f});
    Tick(5);
    EXPECT_EQ(Focused(), "B");
    // The stick rests in the middle for a frame, so that the push down is a new one.
    input.SetValue("<Gamepad>/leftStick", {0.0f, 0.0f});
    Tick();
    // Stick y points up, so down is negative, while y on the canvas grows downwards.
    input.SetValue("<Gamepad>/leftStick", {0.0f, -0.9f});  // down
    Tick();
    EXPECT_EQ(Focused(), "D");
    Tick(20);  // a third of a second: not yet a repeat
    EXPECT_EQ(Focused(), "D");
    // The push has now lasted 41 frames, about 0.68 s, against 21 frames or 0.35 s at the check
    // before, so the repeat falls between them. Back is the lowest button, so further repeats
    // would not show.
    Tick(20);
    EXPECT_EQ(Focused(), "Back") << "held, it repeats";
    input.SetValue("<Gamepad>/leftStick", {0.0f, 0.0f});
    Tick();
}

TEST_F(UiNavigationTest, AMouseMoveOrATouchHidesTheFocusAndTheNextKeyShowsItWhereItWas) {
    Tap("<Keyboard>/rightArrow");
    Tap("<Keyboard>/rightArrow");
    ASSERT_EQ(Focused(), "B");
    input.MouseMove({0.5f, 0.5f});
    Tick();
    EXPECT_EQ(Focused(), "");
    // D lies below B, so a key that moved the focus as well as showing it would end there.
    Tap("<Keyboard>/downArrow");
    EXPECT_EQ(Focused(), "B") << "shown again, not moved";
    // Close to the origin and clear of the buttons, so the touch hides the focus without clicking.
    input.TouchDown(0, {0.01f, 0.01f});
    Tick();
    input.TouchUp(0);
    Tick();
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(clicks, "");
}

TEST_F(UiNavigationTest, AFocusedButtonThatGoesAwayLeavesTheFocusToTheNearestThatTakesClicks) {
    Tap("<Keyboard>/rightArrow");
    Tap("<Keyboard>/rightArrow");
    ASSERT_EQ(Focused(), "B");
    world.Destroy(button["B"]->Owner());
    Tick();
    // Measured between centres, D is 300 units from B. The locked L, 500 away, does not count, and
    // A is 1000 away.
    EXPECT_EQ(Focused(), "D");
    button["D"]->interactable = false;
    Tick();
    // From D, Back is about 583 units away and C 1000; L is nearer but locked.
    EXPECT_EQ(Focused(), "Back");
    // No tick comes between hiding Back and the key, so the press meets a focus whose button has
    // just gone. C is about 583 units from Back and A about 781.
    button["Back"]->Owner().SetActive(false);
    Tap("<Keyboard>/enter");
    EXPECT_EQ(clicks, "C") << "the nearest left; no click went to a button that was gone";
}

TEST_F(UiNavigationTest, APanelOverTheScreenTakesTheKeysAndTheKeyThatOpenedItWaitsToBeLetGo) {
    auto& panel = canvas.CreateChild("Panel");
    // Closed before its parts are added, so the panel first comes up when D is clicked.
    panel.SetActive(false);
    panel.AddComponent<engine::UiRect>().Stretch();
    AddButton(panel, "Yes", {300, 300}, {300, 150});
    AddButton(panel, "No", {1000, 300}, {300, 150});
    panel.AddComponent<engine::UiNavigation>().defaultButton = button["No"];
    button["D"]->onClick.Add([&panel] { panel.SetActive(true); });

    Tap("<Keyboard>/enter");
    Tap("<Keyboard>/rightArrow");
    Tap("<Keyboard>/downArrow");
    // The key stays down for three frames with the panel open, which would click No if a held key
    // counted as a press there.
    input.Press("<Keyboard>/enter");  // clicks D, which opens the panel
    Tick(3);
    EXPECT_EQ(Focused(), "No") << "the panel's default button";
    input.Release("<Keyboard>/enter");
    Tick();
    EXPECT_EQ(clicks, "D") << "the same press did not click on the panel";
    // Moving already works in this first moment: the focus goes to Yes, which the later enter
    // clicks. The enter right after it comes about 0.1 s after the panel opened and is refused.
    Tap("<Keyboard>/leftArrow");
    Tap("<Keyboard>/enter");
    EXPECT_EQ(clicks, "D") << "nor does a new one in the moment it came";
    // Brings the next press to 23 frames, about 0.38 s, after the opening, past the third of a
    // second in which a new screen takes none.
    Tick(15);
    Tap("<Keyboard>/enter");
    EXPECT_EQ(clicks, "DYes");
    Tap("<Keyboard>/escape");
    EXPECT_EQ(clicks, "DYes") << "the panel has no back; the screen's is not its";
    // C and Back lie lower than Yes and would be candidates if the search left the panel.
    Tap("<Keyboard>/downArrow");
    EXPECT_EQ(Focused(), "Yes") << "the screen's buttons under it are out of reach";

    // A canvas sorted higher wins, and a screen with no button holds the keys idle.
    auto& overlay = world.CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortOrder = 5;
    overlay.AddComponent<engine::UiNavigation>();
    Tap("<Keyboard>/enter");
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(clicks, "DYes");
    world.Destroy(overlay);
    panel.SetActive(false);
    Tick();
    EXPECT_EQ(Focused(), "D") << "back on the screen, the focus is where it was";
}

TEST_F(UiNavigationTest, WithNoScreenAskingTheKeysDoNothingToTheUi) {
    // The buttons stay active and clickable; switching off the navigation component alone is
    // enough to take the keys from them.
    screen.GetComponent<engine::UiNavigation>()->SetEnabled(false);
    for (const char* key : {"<Keyboard>/rightArrow", "<Keyboard>/enter", "<Keyboard>/escape"}) Tap(key);
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(clicks, "");
}

// A game's own key shortcut (a pause key) asks whether the keys are the UI's before it acts.
TEST_F(UiNavigationTest, TheKeysAreTheUisWhileAScreenAsksAndInTheFrameAPressClosesIt) {
    button["Back"]->onClick.Add([this] { screen.SetActive(false); });
    // Holds while the focus is still hidden, as no key has been pressed yet.
    EXPECT_TRUE(ui.Navigator().HasKeys());
    input.Press("<Keyboard>/escape");
    Tick();
    // If the screen were still open, the check below would pass for the wrong reason.
    ASSERT_FALSE(screen.ActiveSelf());
    // Without this, a pause key on escape would act on the same press that has just closed the
    // screen.
    EXPECT_TRUE(ui.Navigator().HasKeys()) << "the press that closed the screen was its press";
    input.Release("<Keyboard>/escape");
    Tick();
    EXPECT_FALSE(ui.Navigator().HasKeys());
}

TEST_F(UiNavigationTest, TheFocusRingIsDrawnAroundTheFocusedButtonAndScalesWithTheCanvas) {
    engine::UiDrawList list;
    ui.BuildDrawList(list);
    // Baseline with the focus hidden. The ring is drawn last, so the vertices from this index on
    // are the ring's.
    const std::size_t withoutFocus = list.Vertices().size();
    Tap("<Keyboard>/rightArrow");
    Tap("<Keyboard>/rightArrow");  // B: 1200..1500 x 200..350
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        // At half size, B covers 600..750 x 100..175 pixels, and the bounds below shrink by the
        // same factor.
        ui.SetScreen(Vec2(1920, 1080) * scale, {{0, 0}, Vec2(1920, 1080) * scale});
        ui.BuildDrawList(list);
        ASSERT_GT(list.Vertices().size(), withoutFocus);
        // Starts inside out, so the first vertex sets both corners.
        Vec2 min(1e9f);
        Vec2 max(-1e9f);
        for (std::size_t i = withoutFocus; i < list.Vertices().size(); ++i) {
            min = glm::min(min, list.Vertices()[i].position);
            max = glm::max(max, list.Vertices()[i].position);
            EXPECT_EQ(list.Vertices()[i].color, engine::Vec4(1.0f, 0.84f, 0.36f, 1.0f));
        }
        // Around the button, a little outside it.
        EXPECT_LT(min.x, 1200 * scale);
        // 1140 and 1560 lie 60 units outside B's left and right edges, so the ring must extend
        // past the button by less than that.
        EXPECT_GT(min.x, 1140 * scale);
        EXPECT_LT(min.y, 200 * scale);
        EXPECT_GT(max.x, 1500 * scale);
        EXPECT_LT(max.x, 1560 * scale);
        EXPECT_GT(max.y, 350 * scale);
    }
}

}  // namespace
