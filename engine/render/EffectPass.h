#pragma once

#include <memory>
#include <vector>

#include "engine/render/EffectGeometry.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

namespace engine {

class BlobShadow;
class LineRenderer;
class ParticleSystem;
class Texture;
class TrailRenderer;
struct FrameView;
struct Material;
struct RenderStats;

// Effects built on the CPU each frame and streamed to the GPU: one draw per shadow batch,
// particle effect, line and trail. Cull faces off; needs the depth buffer of the opaque pass.
class EffectPass {
public:
    EffectPass();

    // Blob shadows in one alpha draw, pulled towards the camera so the ground does not hide them.
    void DrawShadows(const std::vector<BlobShadow*>& shadows, const FrameView& view, RenderStats& stats);
    void DrawParticles(const std::vector<ParticleSystem*>& effects, const FrameView& view,
                       RenderStats& stats);
    void DrawLines(const std::vector<LineRenderer*>& lines, const FrameView& view, RenderStats& stats);
    // now: game time in seconds, which ages the trails' points.
    void DrawTrails(const std::vector<TrailRenderer*>& trails, double now, const FrameView& view,
                    RenderStats& stats);

private:
    // Draws vertices_ with the material; nothing when empty.
    void Draw(const Material& material, const FrameView& view, RenderStats& stats);

    ShaderProgram program_;
    StreamBuffer buffer_;
    std::shared_ptr<Texture> shadowTexture_;
    std::vector<EffectVertex> vertices_;
};

}  // namespace engine
