#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiBox.h"

namespace engine {

// A vertex of UI geometry: screen pixels (origin top left), texture coordinates ((0, 0) is the
// sprite's first pixel row), colour with alpha in 0..1.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
};

// A run of triangles that share one sprite (none: plain colour).
struct UiDrawBatch {
    std::shared_ptr<const Sprite> sprite;
    std::size_t first = 0;  // first vertex
    std::size_t count = 0;  // vertices, a multiple of 3
};

// The UI of one frame as triangles in drawing order, with no graphics library behind it: the
// renderer turns batches into draw calls, and tests measure the geometry.
class UiDrawList {
public:
    void Clear() {
        vertices_.clear();
        batches_.clear();
        clip_.reset();
    }
    // Geometry added from now on is cut to this rectangle (screen pixels), texture coordinates and
    // colours following the cut, so that a scrolled list shows only what lies in its viewport;
    // nullopt draws whole again.
    void SetClip(std::optional<UiBox> clip) { clip_ = clip; }
    const std::optional<UiBox>& Clip() const { return clip_; }
    void AddTriangle(const std::shared_ptr<const Sprite>& sprite, const UiVertex& a, const UiVertex& b,
                     const UiVertex& c);
    // Two triangles covering rect, uv spanning uvRect.
    void AddQuad(const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, const UiBox& uvRect,
                 Vec4 color);
    // A 9-slice of sprite over rect: the sprite's borders keep their size in canvas units (scale
    // is screen pixels per canvas unit), shrunk evenly when the rectangle is too small for them.
    void AddSliced(const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, float scale, Vec4 color);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiDrawBatch>& Batches() const { return batches_; }
    // Total area of the triangles from vertex `from` on, in square pixels (for tests).
    double Area(std::size_t from = 0) const;

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiDrawBatch> batches_;
    std::optional<UiBox> clip_;
};

}  // namespace engine
