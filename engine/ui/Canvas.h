#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"

namespace engine {

template <class T>
class FieldBuilder;

// The root of a UI tree. Its children's rectangles are laid out in canvas units: the
// reference size (1920 x 1080) is scaled uniformly to fit inside the screen's safe area, and
// the canvas covers the whole safe area, so on a wider screen it is wider than the reference
// (2340 x 1080 at 19.5:9) and on a taller one taller (1920 x 1440 at 4:3). Anchored elements
// therefore stay inside the safe area at every aspect ratio, and nothing shrinks below the
// reference's proportions. Canvases draw in order of sortOrder (higher on top) and take
// pointers in the reverse order.
class Canvas : public ComponentOf<Canvas> {
public:
    Vec2 referenceSize{1920.0f, 1080.0f};
    int sortOrder = 0;

    // Screen pixels per canvas unit for a safe area of that size.
    static float ScaleFor(Vec2 referenceSize, Vec2 safeAreaSize);
    // Fits the canvas to a safe area (screen pixels); the layout does this every frame.
    void Fit(const UiBox& safeArea);

    float Scale() const { return scale_; }
    // The canvas in screen pixels (the safe area), and its size in canvas units.
    const UiBox& ScreenRect() const { return screenRect_; }
    Vec2 Size() const { return size_; }
    Vec2 ScreenToCanvas(Vec2 pixel) const { return (pixel - screenRect_.min) / scale_; }
    UiBox CanvasToScreen(const UiBox& rect) const {
        return {screenRect_.min + rect.min * scale_, rect.size * scale_};
    }

    static void DeclareFields(FieldBuilder<Canvas>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float scale_ = 1.0f;
    UiBox screenRect_{{0.0f, 0.0f}, {1920.0f, 1080.0f}};
    Vec2 size_{1920.0f, 1080.0f};
};

}  // namespace engine
