/*
 * Holds a line's points and look, and keeps it registered with the world's Renderer while it is
 * enabled. WorldPositions turns the points into the world space they are drawn in.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

LineRenderer::LineRenderer() : positions{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)} {
    // Replaces Material's own defaults, Opaque and Flat, so a new line adds its colour and needs
    // no light.
    material.blend = BlendMode::Additive;
    material.shading = Shading::Unlit;
    material.mainTexture = TextureLibrary::Instance().Get("white");
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    const Mat4 toWorld = GetTransform().LocalToWorld();
    std::vector<Vec3> world;
    world.reserve(positions.size());
    // w = 1 lets the object's position move the point, not just its rotation and scale.
    for (const Vec3& p : positions) world.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
    return world;
}

void LineRenderer::DeclareFields(FieldBuilder<LineRenderer>& fields) {
    fields.Add("positions", &LineRenderer::positions)
        .Add("useWorldSpace", &LineRenderer::useWorldSpace)
        .Add("startWidth", &LineRenderer::startWidth)
        .Add("endWidth", &LineRenderer::endWidth)
        .Add("startColor", &LineRenderer::startColor)
        .Add("endColor", &LineRenderer::endColor)
        .Add("material", &LineRenderer::material);
}

void LineRenderer::OnEnable() {
    GetWorld().GetService<Renderer>().Add(*this);
}

void LineRenderer::OnDisable() {
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
