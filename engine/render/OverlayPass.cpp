/*
 * Uploads all of Draw2D's vertices at once, then issues one draw call per batch from that buffer,
 * so that only the texture and its switch change between batches.
 */
#include "engine/render/OverlayPass.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {

OverlayPass::OverlayPass()
    : program_(ShaderSources::Flat2D()),
      buffer_(sizeof(Vertex2D), {{0, 2, offsetof(Vertex2D, position)},
                                 {1, 2, offsetof(Vertex2D, uv)},
                                 {2, 4, offsetof(Vertex2D, color)}}) {}

void OverlayPass::Draw(const Draw2D& draw2d, RenderStats& stats) {
    if (draw2d.Batches().empty()) return;
    // None of the state set here is restored afterwards, so later drawing must set its own depth,
    // culling and blending.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    const Vec2 screen = draw2d.ScreenSize();
    glUniform2f(program_.Uniform("uScreen"), screen.x, screen.y);
    buffer_.Fill(draw2d.Vertices().data(), draw2d.Vertices().size() * sizeof(Vertex2D));
    for (const Draw2D::Batch& batch : draw2d.Batches()) {
        const bool textured = batch.texture != nullptr && batch.texture->GlName() != 0;  // GlName binds it
        glUniform1i(program_.Uniform("uTextured"), textured ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        stats.Add(1, batch.count / 3);
    }
    glBindVertexArray(0);
}

}  // namespace engine
