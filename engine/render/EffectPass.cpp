/*
 * Draws the effects by filling one shared vertex list with EffectGeometry, streaming it to the GPU
 * and issuing one draw call for it. The list is cleared before each refill, because each draw has
 * its own material, while its memory is reused. An effect that yields no vertices costs no GL
 * draw. DrawShadows or DrawParticles must come before lines and trails, since those two turn face
 * culling off.
 */
#include "engine/render/EffectPass.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/render/FrameView.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SurfaceState.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// The attribute entries give location, number of floats and byte offset, so a change to
// EffectVertex or to the shader's inputs must be matched here.
EffectPass::EffectPass()
    : program_(ShaderSources::Effect()),
      buffer_(sizeof(EffectVertex), {{0, 3, offsetof(EffectVertex, position)},
                                     {1, 2, offsetof(EffectVertex, uv)},
                                     {2, 4, offsetof(EffectVertex, color)}}),
      shadowTexture_(ProceduralTextures::SoftCircle(64)) {}

void EffectPass::Draw(const Material& m, const FrameView& view, RenderStats& stats) {
    if (vertices_.empty()) return;
    program_.Use();
    // glUniform1i writes to the program in use, so this has to follow Use().
    glUniform1i(program_.Uniform("uTexture"), 0);
    SurfaceState::ApplyBlend(m.blend);
    SurfaceState::SetUniforms(program_, view, m);
    buffer_.Fill(vertices_.data(), vertices_.size() * sizeof(EffectVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // One draw call, three vertices to a triangle: a single shadow has 6 vertices and counts as 2
    // triangles.
    stats.Add(1, vertices_.size() / 3);
}

void EffectPass::DrawShadows(const std::vector<BlobShadow*>& shadows, const FrameView& view,
                             RenderStats& stats) {
    // Stands before the empty check, so culling is off for the later draws even in a frame without
    // shadows.
    glDisable(GL_CULL_FACE);
    vertices_.clear();
    EffectGeometry::Shadows(shadows, vertices_);
    if (vertices_.empty()) return;
    Material shadow;
    // The material stays white because the vertices already carry black and each shadow's opacity.
    // That lets shadows of different strength share one draw.
    shadow.color = Vec4(1.0f);
    shadow.mainTexture = shadowTexture_;
    shadow.blend = BlendMode::Alpha;
    shadow.fog = false;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values lower the depth of the quads, which lets them win against the ground they
    // lie on. The offset is switched off after the draw so that later effects keep their true
    // depth.
    glPolygonOffset(-1.0f, -1.0f);
    Draw(shadow, view, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void EffectPass::DrawParticles(const std::vector<ParticleSystem*>& effects, const FrameView& view,
                               RenderStats& stats) {
    glDisable(GL_CULL_FACE);
    for (const ParticleSystem* effect : effects) {
        if (effect->ParticleCount() == 0) continue;
        vertices_.clear();
        EffectGeometry::Particles(*effect, view, vertices_);
        Draw(effect->material, view, stats);
    }
}

void EffectPass::DrawLines(const std::vector<LineRenderer*>& lines, const FrameView& view,
                           RenderStats& stats) {
    for (const LineRenderer* line : lines) {
        vertices_.clear();
        EffectGeometry::Line(*line, view.position, vertices_);
        // A line with fewer than two points leaves vertices_ empty, and Draw then returns at once.
        Draw(line->material, view, stats);
    }
}

void EffectPass::DrawTrails(const std::vector<TrailRenderer*>& trails, double now, const FrameView& view,
                            RenderStats& stats) {
    for (const TrailRenderer* trail : trails) {
        vertices_.clear();
        EffectGeometry::Trail(*trail, now, view.position, vertices_);
        Draw(trail->material, view, stats);
    }
}

}  // namespace engine
