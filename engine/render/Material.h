#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class Texture;

// How a surface takes light. Flat: one shade per face (the low-poly look). Toon: smooth normals
// cut into three bands. Unlit: the colour as it is. Smooth: the mesh's own normals, interpolated
// across each face (ground whose facets must not show a crease where two slopes meet).
enum class Shading { Flat, Toon, Unlit, Smooth };

// How a surface covers what is behind it. Opaque writes depth; Alpha blends by the colour's
// alpha; Additive adds its colour (times alpha), brightening what is behind. Alpha and Additive
// surfaces are drawn after every opaque one and write no depth.
enum class BlendMode { Opaque, Alpha, Additive };

// The look of a surface. A value type: every renderer holds its own copy, so animating one
// line's texture offset moves no other line. The texture is shared.
struct Material {
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};          // straight RGBA 0..1, multiplies the texture
    std::shared_ptr<const Texture> mainTexture;  // null: colour only
    // Texture coordinates become uv * mainTextureScale + mainTextureOffset. A negative scale
    // mirrors; the texture's wrap mode says what lies outside 0..1.
    Vec2 mainTextureOffset{0.0f, 0.0f};
    Vec2 mainTextureScale{1.0f, 1.0f};
    Shading shading = Shading::Flat;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;  // draw back faces too
    bool fog = true;           // fades into the fog colour with distance (additive: fades out)
    std::string name;          // for debugging

    void SetTextureOffset(const Vec2& offset) { mainTextureOffset = offset; }
    void SetTextureScale(const Vec2& scale) { mainTextureScale = scale; }
    bool IsTransparent() const { return blend != BlendMode::Opaque; }
};

}  // namespace engine
