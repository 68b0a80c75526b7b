#pragma once

#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

namespace engine {

class Draw2D;
struct RenderStats;

// Draw2D's screen-space triangles over the scene, in submission order, alpha-blended, no depth.
class OverlayPass {
public:
    OverlayPass();

    void Draw(const Draw2D& draw2d, RenderStats& stats);

private:
    ShaderProgram program_;
    StreamBuffer buffer_;
};

}  // namespace engine
