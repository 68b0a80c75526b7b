#pragma once

#include <string>

#include "engine/render/Material.h"

namespace engine {

// The GLSL ES 3.00 sources of one of the renderer's programs.
struct ShaderSource {
    const char* name;
    std::string vertex;
    std::string fragment;
};

// The renderer's programs. Attribute locations and uniform names are the contract with
// RenderDevice and the passes that draw with them.
class ShaderSources {
public:
    // Lit, instanced meshes: position 0, normal 1, uv 2 per vertex; model matrix 3..6 (columns),
    // normal matrix 7..9 and colour 10 per instance. One program per shading, with or without
    // the material's texture.
    static ShaderSource Mesh(Shading shading, bool textured);
    // Streamed effect triangles (shadows, particles, lines, trails): position 0, uv 1, colour 2.
    static ShaderSource Effect();
    // A full-screen gradient on the far plane from three vertices made from gl_VertexID.
    static ShaderSource Sky();
    // Draw2D's screen-space triangles: position 0, uv 1, colour 2.
    static ShaderSource Flat2D();
};

}  // namespace engine
