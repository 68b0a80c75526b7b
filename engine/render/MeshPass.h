#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class MeshRenderer;
struct FrameLights;
struct FrameView;
struct RenderStats;

// Mesh renderers: the opaque ones first, the transparent ones later, back to front.
class MeshPass {
public:
    MeshPass();

    // Sorts the renderers inside the view into this frame's opaque and transparent lists.
    void Collect(const std::vector<MeshRenderer*>& renderers, const FrameView& view);
    // Sets the frame's lights, then draws the opaque list. Depth test on.
    void DrawOpaque(const FrameView& view, const FrameLights& lights, RenderStats& stats);
    // After DrawOpaque (whose lights it keeps).
    void DrawTransparent(const FrameView& view, RenderStats& stats);

private:
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        float distance;  // along the view, metres
    };
    void Draw(const Item& item, const FrameView& view, RenderStats& stats);

    ShaderProgram program_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
};

}  // namespace engine
