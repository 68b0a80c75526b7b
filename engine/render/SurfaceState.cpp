/*
 * Translates a material into GL blend state and shader uniforms. ApplyBlend touches only global
 * state, while SetUniforms writes to the program in use and also binds the texture.
 */
#include "engine/render/SurfaceState.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/FrameView.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

void SurfaceState::ApplyBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 +
            // 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Source alpha plays no part here, so any fading must already be in the colour the
            // shader puts out.
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void SurfaceState::SetUniforms(const ShaderProgram& p, const FrameView& view, const Material& m) {
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform4fv(p.Uniform("uColor"), 1, glm::value_ptr(m.color));
    const Vec4 st(m.mainTextureScale, m.mainTextureOffset);
    glUniform4fv(p.Uniform("uTexST"), 1, glm::value_ptr(st));
    const bool textured = m.mainTexture != nullptr && m.mainTexture->GlName() != 0;  // GlName binds it
    glUniform1i(p.Uniform("uTextured"), textured ? 1 : 0);
    glUniform1i(p.Uniform("uBlend"), static_cast<int>(m.blend));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(view.position));
    const Camera& cam = *view.camera;
    // The third component is the fog switch, 1 only when both the camera and the material want
    // fog.
    const Vec4 fog(cam.fogStart, cam.fogEnd, cam.fog && m.fog ? 1.0f : 0.0f, 0.0f);
    glUniform4fv(p.Uniform("uFog"), 1, glm::value_ptr(fog));
    const Vec3 fogColor(cam.fogColor);
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
}

}  // namespace engine
