/*
 * Drives the UI's pointer handling with presses, moves and releases and checks what gets clicked
 * or deflected. The first fixture builds a world with one canvas and feeds pixels straight into
 * the UI system. The second adds an on-screen stick and button and reads the result back through
 * input actions bound to a gamepad. Some tests go further out, through timeline events or SDL
 * events, and need world ticks before anything happens. Direct calls take effect at once but rely
 * on a layout having run since the scene last changed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/InputTimeline.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace {

using engine::Vec2;

// A 1920 x 1080 screen (one pixel per canvas unit) with a shop-like canvas.
class UiPointers : public ::testing::Test {
protected:
    UiPointers() { canvas.AddComponent<engine::Canvas>(); }

    // Anchors the rectangle to the parent's top left corner, so topLeft is an offset from there in
    // canvas units. The image gives the pointer something to hit. The handler keeps the raw clicks
    // pointer, so the counter must live as long as the button can be clicked.
    engine::UiButton& AddButton(engine::SceneObject& parent, const char* name, Vec2 topLeft, Vec2 size,
                                int* clicks) {
        auto& object = parent.CreateChild(name);
        object.AddComponent<engine::UiRect>().Place({0, 0}, size, topLeft);
        object.AddComponent<engine::UiImage>();
        auto& button = object.AddComponent<engine::UiButton>();
        button.onClick.Add([clicks] { ++*clicks; });
        return button;
    }
    // Lays out first, so that objects added, shown or hidden since the last call are taken into
    // account. Press and release share one pixel, which makes this a click on whatever button is
    // there.
    void Tap(Vec2 pixel, int pointer = 0) {
        ui.Layout();
        ui.PointerDown(pointer, pixel);
        ui.PointerUp(pointer, pixel);
    }
    // Fixed steps of 1/60 s, so the tests can work out which timeline events a number of frames
    // reaches: three frames are 0.05 s.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }

    // Declared first because ui and canvas are initialised from it, in declaration order. It is
    // also destroyed after them.
    engine::World world;
    engine::UiSystem& ui = world.GetService<engine::UiSystem>();
    engine::SceneObject& canvas = world.CreateObject("Canvas");
};

TEST_F(UiPointers, TheTopmostElementTakesThePointer) {
    int playClicks = 0;
    int menuClicks = 0;
    auto& shop = canvas.CreateChild("Shop");
    shop.AddComponent<engine::UiRect>().Stretch();
    auto& play = AddButton(shop, "Play", {100, 100}, {400, 200}, &playClicks);
    // The label does not take pointers, so a tap on it clicks the button under it.
    auto& label = play.Owner().CreateChild("Label");
    label.AddComponent<engine::UiRect>().Stretch();
    label.AddComponent<engine::UiText>().text = "Play";
    // A panel drawn later covers the right half of the button and takes taps itself.
    auto& cover = shop.CreateChild("Cover");
    // The cover spans x 300 to 600 and y 0 to 400, the button x 100 to 500 and y 100 to 300. They
    // overlap from x 300 to 500, so (400, 200) lies on both while (200, 200) is on the button
    // alone.
    cover.AddComponent<engine::UiRect>().Place({0, 0}, {300, 400}, {300, 0});
    cover.AddComponent<engine::UiImage>().color = {0, 0, 0, 0.5f};
    AddButton(shop, "Menu", {1500, 100}, {200, 200}, &menuClicks);

    ui.Layout();
    EXPECT_EQ(ui.HitTest({200, 200}).object, &play.Owner());  // through the label
    EXPECT_EQ(ui.HitTest({200, 200}).component, &play);
    label.GetComponent<engine::UiText>()->raycastTarget = true;
    EXPECT_EQ(ui.HitTest({200, 200}).object, &label);    // a label that takes pointers
    EXPECT_EQ(ui.HitTest({200, 200}).component, &play);  // hands them to its button
    EXPECT_EQ(ui.HitTest({400, 200}).object, &cover);
    // The cover has an image but no component that handles pointers. The hit still ends there and
    // does not fall through to the button.
    EXPECT_EQ(ui.HitTest({400, 200}).target, nullptr);
    EXPECT_EQ(ui.HitTest({50, 50}).object, nullptr);  // the shop's own rectangle shows nothing

    Tap({200, 200});
    Tap({400, 200});  // on the cover: nothing
    Tap({1600, 200});
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(menuClicks, 1);

    // A canvas with a higher sort order lies over this one.
    auto& overlay = world.CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortOrder = 10;
    auto& blocker = overlay.CreateChild("Blocker");
    blocker.AddComponent<engine::UiRect>().Stretch();
    blocker.AddComponent<engine::UiImage>();
    Tap({200, 200});
    EXPECT_EQ(playClicks, 1);
    // Hiding the overlay is enough to uncover the button, as the next Tap lays out again before it
    // presses.
    overlay.SetActive(false);
    Tap({200, 200});
    EXPECT_EQ(playClicks, 2);
}

TEST_F(UiPointers, AClickIsAReleaseInsideTheButtonThatWasPressed) {
    int clicks = 0;
    int otherClicks = 0;
    AddButton(canvas, "Buy", {100, 100}, {200, 100}, &clicks);
    AddButton(canvas, "Other", {100, 300}, {200, 100}, &otherClicks);
    ui.Layout();
    // Four gestures: released on empty space, left and came back, pressed on Buy but released on
    // Other, and the reverse. The second is the one that counts, hence one click for Buy and none
    // for Other.
    ui.PointerDown(1, {150, 150});
    ui.PointerMove(1, {900, 900});
    ui.PointerUp(1, {900, 900});  // released elsewhere
    ui.PointerDown(1, {150, 150});
    ui.PointerMove(1, {900, 900});
    ui.PointerMove(1, {160, 140});
    ui.PointerUp(1, {160, 140});  // left and came back
    ui.PointerDown(1, {150, 150});
    ui.PointerUp(1, {150, 350});  // released over another button
    ui.PointerDown(1, {150, 350});
    ui.PointerUp(1, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(UiPointers, AButtonThatIsNotInteractableTakesNoClick) {
    int clicks = 0;
    auto& buy = AddButton(canvas, "Buy", {100, 100}, {200, 100}, &clicks);
    // Two separate sprites, so the checks below can tell which one the button has given to its
    // image.
    auto normal = engine::Sprite::Solid("BuyNormal", 1, 1, {1, 0.7f, 0.2f, 1});
    auto disabled = engine::Sprite::Solid("BuyDisabled", 1, 1, {0.5f, 0.5f, 0.5f, 1});
    buy.normalSprite = normal;
    buy.disabledSprite = disabled;
    buy.interactable = false;
    Tap({150, 150});
    // Clicks made from code obey the same rule as taps: both the button's own Click and the one by
    // path report false and run no handler.
    EXPECT_FALSE(buy.Click());
    EXPECT_FALSE(ui.Click("Canvas/Buy"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(buy.Owner().GetComponent<engine::UiImage>()->sprite, disabled);
    // It still covers what lies under it.
    EXPECT_EQ(ui.HitTest({150, 150}).component, &buy);

    buy.interactable = true;
    Tap({150, 150});
    EXPECT_TRUE(buy.Click());
    // One click from the tap and one from the direct call.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(buy.Owner().GetComponent<engine::UiImage>()->sprite, normal);
    buy.Owner().SetActive(false);
    // The button is still interactable here; the inactive object alone makes Click refuse.
    EXPECT_FALSE(buy.Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointers, TimelineClicksNameTheButtonByItsPath) {
    int clicks = 0;
    auto& shop = canvas.CreateChild("Shop");
    AddButton(shop, "Play", {0, 0}, {10, 10}, &clicks);
    world.GetService<engine::TimelinePlayer>().SetEvents(engine::ParseTimelineText(
        R"([{"t": 0, "click": "Canvas/Shop/Play"}, {"t": 0, "click": "Canvas/Shop/Missing"},
            {"t": 0.05, "click": "Canvas/Shop/Play"}])",
        "clicks.json"));
    // One frame plays both events at time 0. The path that names no button must not disturb the
    // valid click beside it.
    Tick();
    EXPECT_EQ(clicks, 1);
    shop.SetActive(false);  // an inactive button is not found
    // Five more frames are about 0.083 s, which takes the timeline past its event at 0.05 while
    // the shop is hidden.
    Tick(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointers, TheTimelineMouseClicksWhereItPoints) {
    int clicks = 0;
    AddButton(canvas, "Play", {960, 540}, {200, 100}, &clicks);  // from the screen's centre
    // Timeline positions are fractions of this screen. 0.52 becomes (998.4, 561.6), inside the
    // button at 960 to 1160 by 540 to 640, and 0.1 becomes (192, 108), outside it.
    ui.SetScreen({1920, 1080}, {{0, 0}, {1920, 1080}});
    world.GetService<engine::TimelinePlayer>().SetEvents(engine::ParseTimelineText(
        R"([{"t": 0, "value": "<Mouse>/position", "x": 0.52, "y": 0.52}, {"t": 0, "press": "<Mouse>/leftButton"},
            {"t": 0, "release": "<Mouse>/leftButton"}, {"t": 0.02, "value": "<Mouse>/position", "x": 0.1, "y": 0.1},
            {"t": 0.02, "press": "<Mouse>/leftButton"}, {"t": 0.02, "release": "<Mouse>/leftButton"}])",
        "mouse.json"));
    // Three frames reach the second group of events at 0.02. The first press and release share one
    // time stamp and must still make a click, while the second pair lands on nothing.
    Tick(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointers, CopiesOfAButtonKeepItsLookButNotItsActions) {
    int clicks = 0;
    auto row = world.CreateTemplate("Row");
    row->AddComponent<engine::UiRect>();
    auto& original = row->AddComponent<engine::UiButton>();
    original.interactable = false;
    original.onClick.Add([&clicks] { ++clicks; });
    // The copy takes over the component's settings such as interactable, but starts with no
    // handlers. Code that instantiates a button template has to add its own to each copy.
    auto& copy = world.Instantiate(*row, &canvas);
    auto* button = copy.GetComponent<engine::UiButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->onClick.Count(), 0u);
}

// The on-screen controls feed the same actions as a pad: the demo's "Move" and a button.
constexpr const char* kPadActions = R"({"name": "Pad", "maps": [{"name": "M", "actions": [
    {"name": "Move", "type": "Value", "expectedControlType": "Vector2"},
    {"name": "Throw", "type": "Button"}], "bindings": [
    {"path": "<Gamepad>/leftStick", "action": "Move"},
    {"path": "<Gamepad>/buttonSouth", "action": "Throw"}]}]})";

class OnScreenControls : public UiPointers {
protected:
    // The stick already exists when this body runs, because member initialisers come first. The
    // body can therefore finish with a layout that covers both controls, and tests may press
    // without calling Layout themselves.
    OnScreenControls() {
        asset->Enable();
        auto& throwObject = canvas.CreateChild("Throw");
        throwObject.AddComponent<engine::UiRect>().Place({1, 1}, {20, 20}, {-200, -200});
        throwObject.AddComponent<engine::UiImage>();
        // No control path is set on the button or the stick, so the tests rest on their defaults
        // driving the gamepad controls bound in kPadActions.
        throwButton = &throwObject.AddComponent<engine::OnScreenButton>();
        ui.Layout();
    }
    // The left 45 % of the screen's lower 60 %.
    engine::OnScreenStick& MakeStick() {
        auto& zone = canvas.CreateChild("StickZone");
        auto& rect = zone.AddComponent<engine::UiRect>();
        rect.anchorMin = {0, 0.4f};
        rect.anchorMax = {0.45f, 1};
        // Zero size adds nothing to the span between the anchors, so the zone is exactly 0 to 864
        // by 432 to 1080.
        rect.size = {0, 0};
        auto& made = zone.AddComponent<engine::OnScreenStick>();
        made.radius = 100.0f;
        // A fraction of the radius, here 10 units. The rest of the travel is rescaled to start
        // from zero: a drag of 55 gives (0.55 - 0.1) / (1 - 0.1) = 0.5.
        made.deadZone = 0.1f;
        return made;
    }
    Vec2 Move() const { return asset->FindAction("Move")->ReadVector2(); }
    bool Throwing() const { return asset->FindAction("Throw")->IsPressed(); }

    std::unique_ptr<engine::InputActionAsset> asset =
        engine::InputActionAsset::FromJson(kPadActions, "pad.json");
    engine::OnScreenStick& stick = MakeStick();
    engine::OnScreenButton* throwButton = nullptr;
};

TEST_F(OnScreenControls, TheStickFloatsToTheFingerAndHasADeadZone) {
    struct Case {
        Vec2 drag;  // from where the finger went down, canvas units (y down)
        Vec2 expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},      {{5, -5}, {0, 0}},            // inside the dead zone
        {{0, -55}, {0, 0.5f}}, {{100, 0}, {1, 0}},           // up is +y; full deflection at the radius
        {{0, 300}, {0, -1}},   {{-60, -80}, {-0.6f, 0.8f}},  // beyond the radius: length 1
    };
    for (const Case& c : cases) {
        // Packs the drag into one number to identify a failing case: (-60, -80) shows as -60080.
        SCOPED_TRACE(c.drag.x * 1000 + c.drag.y);
        const Vec2 down(300, 800);  // anywhere in the zone
        ui.PointerDown(3, down);
        ui.PointerMove(3, down + c.drag);
        EXPECT_NEAR(Move().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(Move().y, c.expected.y, 1e-4f);
        ui.PointerUp(3, down + c.drag);
        // Lifting the finger must recentre the stick, or the next case would start from this one's
        // deflection.
        EXPECT_EQ(Move(), Vec2(0.0f));
    }
    // A finger outside the zone does not take the stick.
    ui.PointerDown(4, {1200, 800});
    ui.PointerMove(4, {1300, 800});
    EXPECT_EQ(Move(), Vec2(0.0f));
}

TEST_F(OnScreenControls, AFixedStickReadsTheFingerFromItsRestPointAtOnce) {
    stick.floating = false;
    stick.restPosition = {0.5f, 0.5f};
    // The zone is 864 x 648 canvas units from (0, 432): its rest point is (432, 756).
    const Vec2 rest(432, 756);
    ui.PointerDown(3, rest + Vec2(100, 0));
    EXPECT_NEAR(Move().x, 1.0f, 1e-4f) << "a press away from the centre deflects before any drag";
    ui.PointerMove(3, rest + Vec2(0, -5));
    EXPECT_EQ(Move(), Vec2(0.0f)) << "the dead zone is around the rest point, not the press";
    // 55 units from the rest point, so (0.55 - 0.1) / 0.9 = 0.5, the same scaling as for a
    // floating stick.
    ui.PointerMove(3, rest + Vec2(0, -55));
    EXPECT_NEAR(Move().y, 0.5f, 1e-4f);
    ui.PointerUp(3, rest);
    EXPECT_EQ(Move(), Vec2(0.0f));
}

TEST_F(OnScreenControls, ButtonsAreAtLeast48DpAndWorkWithTheStickAtOnce) {
    // The button is drawn 20 units wide at 1920 - 200 - 20 .. 1920 - 200, 1080 - 220 .. 1080 - 200.
    const Vec2 centre(1920 - 210, 1080 - 210);
    ui.dpInPixels = 2.0f;  // 48 dp are 96 pixels here, 96 canvas units
    // The fixture's layout ran before dpInPixels was changed, so the touch areas have to be worked
    // out again.
    ui.Layout();
    // The drawn half width is 10 units, so this hit comes from the widened area, which reaches 48
    // units each way from the centre.
    EXPECT_EQ(ui.HitTest(centre + Vec2(47, 0)).component, throwButton);
    EXPECT_EQ(ui.HitTest(centre + Vec2(0, -48)).component, throwButton);
    EXPECT_EQ(ui.HitTest(centre + Vec2(49, 0)).component, nullptr);

    ui.PointerDown(0, {300, 800});  // a thumb on the stick
    ui.PointerMove(0, {400, 800});
    // Outside the drawn square but within the widened one. Each pointer id keeps its own control,
    // so the stick stays deflected while this finger comes and goes.
    ui.PointerDown(1, centre + Vec2(40, 40));  // the other on the button
    EXPECT_TRUE(Throwing());
    EXPECT_EQ(Move(), Vec2(1, 0));
    ui.PointerMove(1, {10, 10});  // sliding off keeps it held until the finger lifts
    EXPECT_TRUE(Throwing());
    ui.PointerUp(1, {10, 10});
    EXPECT_FALSE(Throwing());
    EXPECT_EQ(Move(), Vec2(1, 0));

    // Taking the controls away mid-press releases what they held.
    ui.PointerDown(1, centre);
    // Pointers 0 and 1 are both still down, and no tick or layout follows. The release has to
    // happen as part of the deactivation itself.
    canvas.SetActive(false);
    EXPECT_FALSE(Throwing());
    EXPECT_EQ(Move(), Vec2(0.0f));
}

TEST_F(OnScreenControls, TouchesFromTheTimelineReachTheControlsThroughTheInputSystem) {
    // Positions are fractions of the screen: (0.15, 0.75) lies in the stick zone.
    world.GetService<engine::TimelinePlayer>().SetEvents(engine::ParseTimelineText(
        R"([{"t": 0, "value": "<Touchscreen>/touch0", "x": 0.15, "y": 0.75},
            {"t": 0.02, "value": "<Touchscreen>/touch0", "x": 0.15, "y": 0.65},
            {"t": 0.05, "release": "<Touchscreen>/touch0"}])",
        "touch.json"));
    // The first value for a touch also puts the finger down, here at (288, 810), so the floating
    // stick centres there and reads zero.
    Tick();
    EXPECT_EQ(Move(), Vec2(0.0f));
    Tick();
    EXPECT_GT(Move().y, 0.9f);  // 108 units up: full deflection, straight up
    EXPECT_NEAR(Move().x, 0.0f, 1e-4f);
    // Three more frames pass the release at 0.05.
    Tick(3);
    EXPECT_EQ(Move(), Vec2(0.0f));
}

TEST(UiSdlPointers, ATouchClicksOnceAndIsNotAlsoAMouseClick) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block destroys the world before the SDL video subsystem is shut down.
        engine::World world;
        auto& ui = world.GetService<engine::UiSystem>();
        auto& input = world.GetService<engine::InputSystem>();
        auto& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& object = canvas.CreateChild("Button");
        object.AddComponent<engine::UiRect>().Stretch();
        object.AddComponent<engine::UiImage>();
        int clicks = 0;
        object.AddComponent<engine::UiButton>().onClick.Add([&clicks] { ++clicks; });
        ui.SetScreen({1920, 1080}, {{0, 0}, {1920, 1080}});

        // SDL_PushEvent copies the event into SDL's queue, so the local may go out of scope before
        // the tick that reads it.
        auto push = [](Uint32 type) {
            SDL_Event event{};
            event.type = type;
            if (type == SDL_FINGERDOWN || type == SDL_FINGERUP) {
                event.tfinger.fingerId = 7;
                // SDL gives finger positions as fractions from 0 to 1, so this is the middle of
                // the screen, under the stretched button.
                event.tfinger.x = 0.5f;
                event.tfinger.y = 0.5f;
                event.tfinger.pressure = 1.0f;
            } else {
                // What SDL makes of a touch for programs that want mice; we must ignore it.
                event.button.which = SDL_TOUCH_MOUSEID;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            }
            SDL_PushEvent(&event);
        };
        push(SDL_FINGERDOWN);
        push(SDL_MOUSEBUTTONDOWN);
        world.Tick(1.0 / 60.0);
        const auto left = engine::ControlPath::Parse("<Mouse>/leftButton");
        EXPECT_EQ(input.Read(*left).x, 0.0f);
        // Shows that the touch did arrive, so the zero for the mouse button above does not merely
        // mean that no event was read.
        EXPECT_EQ(input.Read(*engine::ControlPath::Parse("<Touchscreen>/press")).x, 1.0f);
        push(SDL_FINGERUP);
        push(SDL_MOUSEBUTTONUP);
        world.Tick(1.0 / 60.0);
        // Had the mouse pair got through as well, the same touch could have clicked twice.
        EXPECT_EQ(clicks, 1);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
