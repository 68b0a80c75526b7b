#pragma once

#include "engine/render/Material.h"

namespace engine {

class ShaderProgram;
struct FrameView;

// GL state and uniforms of a material, shared by the mesh and effect programs (the uniforms of
// ShaderSources' surface fragment stage). Needs a current context and the program in use.
class SurfaceState {
public:
    // Blending and depth writes: opaque writes depth, alpha and additive blend and do not.
    static void ApplyBlend(BlendMode blend);
    // View, texture, blend, fog and colour uniforms; binds the material's texture to unit 0.
    static void SetUniforms(const ShaderProgram& program, const FrameView& view, const Material& material);
};

}  // namespace engine
