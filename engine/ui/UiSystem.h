#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/core/Service.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNavigator.h"

namespace engine {

class Canvas;
class Component;
class SceneObject;
class UiPointerTarget;
class UiScrollView;
class World;

// Lays out, draws and routes pointers to every canvas. Each frame, in the input phase (which
// runs at a time scale of 0 too, so paused menus work), it lays the canvases out for the
// current screen and hands the pointer events of the InputSystem to the element under each
// pointer; in the render phase it lays out again and draws through the renderer's 2D layer,
// after the 3D scene. Layout and hit-testing are plain code: they run headless and in tests.
// `--input` "click" events click the button at their object path. The keyboard and pad focus
// (UiNavigator) steps after the pointers and is drawn over its canvas.
// Uses engine/input for pointer events and the on-screen controls.
class UiSystem : public Service {
public:
    explicit UiSystem(World& world);

    // The screen in pixels and its safe area (the part free of notches and rounded corners).
    // Taken from the renderer each frame when one runs; 1920 x 1080, all safe, until then.
    void SetScreen(Vec2 size, const UiBox& safeArea);
    Vec2 ScreenSize() const { return screenSize_; }
    const UiBox& SafeArea() const { return safeArea_; }
    // Screen pixels per dp (160 dpi is 1); from the display's density when a window exists.
    float dpInPixels = 1.0f;

    // One laid-out element, in drawing order.
    struct Node {
        SceneObject* object;
        Canvas* canvas;
        UiBox rect;  // canvas units
        // The window of the scroll views it lies in (canvas units): it is drawn and hit only there.
        std::optional<UiBox> clip;
    };
    void Layout();
    // Lays out unless this frame already has.
    void EnsureLayout();
    // The laid-out nodes of this frame; lays the UI out first when nothing has since the input phase.
    const std::vector<Node>& Nodes() {
        EnsureLayout();
        return nodes_;
    }
    // Lays out and fills list with this frame's UI, bottom to top.
    void BuildDrawList(UiDrawList& list);

    // What a pointer at a screen pixel would touch: the topmost element that takes pointers,
    // and the pointer target that handles it (the element's or its nearest ancestor's).
    struct Hit {
        SceneObject* object = nullptr;
        Component* component = nullptr;  // the target's component
        UiPointerTarget* target = nullptr;
        Canvas* canvas = nullptr;
    };
    Hit HitTest(Vec2 pixel);

    // Pointers in screen pixels (the input phase feeds these from the InputSystem). A pointer
    // that went down in a scroll view and moves past its slop scrolls it, and what it pressed
    // there gets a release outside itself instead (no click).
    void PointerDown(int pointerId, Vec2 pixel);
    void PointerMove(int pointerId, Vec2 pixel);
    void PointerUp(int pointerId, Vec2 pixel);
    // Wheel notches at a screen pixel: the innermost scroll view under it that can scroll moves.
    void Wheel(Vec2 pixel, Vec2 notches);

    // Clicks the UiButton at an object path ("Canvas/Shop/Play"); false, with a line on
    // standard error, when there is none or it takes no click.
    bool Click(std::string_view path);

    // The keyboard and pad focus over the screens that ask for it (UiNavigation).
    UiNavigator& Navigator() { return navigator_; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    void Step(FramePhase phase) override;
    void OnSceneUnloaded() override { captures_.clear(); }

private:
    struct Capture {
        InstanceId component = 0;
        UiPointerTarget* target = nullptr;
        InstanceId canvas = 0;
        Canvas* canvasPtr = nullptr;
        // The innermost scroll view around what was pressed, which a drag hands the pointer to.
        InstanceId scroll = 0;
        UiScrollView* scrollPtr = nullptr;
        Vec2 downAt{0.0f};  // canvas units
        float dpInUnits = 1.0f;
        bool scrolling = false;
    };
    std::vector<Canvas*> SortedCanvases() const;
    void LayoutTree(SceneObject& object, Canvas& canvas, const UiBox& parent,
                    const std::optional<UiBox>& clip);
    void LayoutChildren(SceneObject& object, Canvas& canvas, const UiBox& rect,
                        const std::optional<UiBox>& clip);
    void UpdateScreen();
    // Scrolls the focused button into the windows of the scroll views it lies in, when the focus
    // moves or shows.
    void FollowFocus();

    World& world_;
    Vec2 screenSize_{1920.0f, 1080.0f};
    UiBox safeArea_{{0.0f, 0.0f}, {1920.0f, 1080.0f}};
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    bool stale_ = true;  // nodes_ may name objects gone since: lay out before reading it
    std::map<int, Capture> captures_;
    bool densityRead_ = false;
    UiDrawList drawList_;
    UiNavigator navigator_;
    InstanceId followed_ = 0;  // the focused button last scrolled into view
};

}  // namespace engine
