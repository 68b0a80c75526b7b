#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;
class World;

// One corner of a screen-space triangle.
struct Vertex2D {
    Vec2 position;  // screen pixels, origin at the top-left of the game's view, y down
    Vec2 uv;        // texture coordinates, (0, 0) = top-left texel; ignored without a texture
    Vec4 color;     // straight RGBA 0..1, multiplies the texture
};

// The screen-space layer drawn over the 3D scene: the interface draws its panels, images and
// text through it. Submissions made during a frame (update, late update, the render phase) are
// drawn after the 3D scene of that frame in submission order, alpha blended, without depth,
// and the list is cleared once the frame is drawn. A frame that is not drawn (headless runs)
// drops its list when the next frame's first submission arrives.
class Draw2D : public Service {
public:
    using Vertex2D = engine::Vertex2D;

    // A run of triangles sharing one texture, in submission order.
    struct Batch {
        const Texture* texture;  // nullptr: plain colour
        std::size_t first;       // index into Vertices()
        std::size_t count;       // vertices, a multiple of 3
    };

    explicit Draw2D(World& world);

    // Adds count / 3 triangles. count must be a multiple of 3 (std::invalid_argument otherwise).
    // texture (nullptr = plain colour) must stay alive until this frame has been drawn.
    void Triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture);

    // The size of the game's view in pixels: the window's letterboxed drawable area, or in runs
    // without a window the --size (1280 x 720 until told otherwise).
    Vec2 ScreenSize() const { return screenSize_; }
    // The part of the screen free of notches and rounded corners: x, y, width, height in pixels.
    // The whole screen on desktop.
    Vec4 SafeArea() const;

    // Set by the window (on open and resize) and by the headless loop; width, height >= 1.
    void SetScreenSize(Vec2 size);
    // Default: the whole screen. A zero width or height means "the whole screen" again.
    void SetSafeArea(Vec4 area) { safeArea_ = area; }

    // This frame's submissions (for the renderer and for tests).
    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    // Drops every submission; the renderer calls it after drawing them.
    void Clear();

private:
    World& world_;
    Vec2 screenSize_{1280.0f, 720.0f};
    Vec4 safeArea_{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Vertex2D> vertices_;
    std::vector<Batch> batches_;
    std::int64_t frame_ = -1;  // the frame the submissions belong to
};

}  // namespace engine
