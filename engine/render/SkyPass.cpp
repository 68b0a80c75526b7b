/*
 * Shades the pixels left uncovered by the opaque meshes with a gradient of two camera colours. The
 * program and an attribute-less vertex array are made once in the constructor, so a GL context
 * must be current there, and Draw reuses them.
 */
#include "engine/render/SkyPass.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"

namespace engine {
SkyPass::SkyPass() : program_(ShaderSources::Sky()), glContext_(GlContext::Current()) {
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
    if (glContext_ == GlContext::Current()) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::Draw(const FrameView& view, RenderStats& stats) const {
    const Camera& camera = *view.camera;
    if (!camera.sky) return;
    // On the far plane, after the opaque meshes: only the pixels they left get shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the default cleared depth of 1.0, so GL_LESS would reject it wherever
    // nothing was drawn.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    // Takes clip-space positions back to the world, the reverse of viewProj.
    const Mat4 inverse = glm::inverse(view.viewProj);
    glUniformMatrix4fv(program_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    const Vec3 horizon(camera.skyHorizon), top(camera.skyTop);
    glUniform3fv(program_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(program_.Uniform("uTop"), 1, glm::value_ptr(top));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.Add(1, 1);
}

}  // namespace engine
