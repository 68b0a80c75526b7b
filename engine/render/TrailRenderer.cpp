/*
 * Keeps a time-ordered list of the places an object has passed, for drawing as a ribbon. Enabling
 * empties the list and registers with the world's Renderer, and disabling unregisters. In between,
 * Sample drops expired points from the front and appends new ones at the back.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

TrailRenderer::TrailRenderer() {
    material.blend = BlendMode::Additive;
    material.shading = Shading::Unlit;
    material.mainTexture = TextureLibrary::Instance().Get("white");
}

void TrailRenderer::Sample(double now) {
    // Points older than their life are gone; the newest is kept until a farther one replaces it.
    std::size_t dead = 0;
    std::vector<Point>& points = *points_;
    while (dead < points.size() && now - points[dead].birth > time) ++dead;
    // Points are appended in order of birth, so the expired ones form a prefix and the scan stops
    // at the first live one. With time 0.5 and now 2.0, births 1.4 and 1.6 give dead = 1.
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(dead));
    if (!emitting) return;
    const Vec3 position = GetTransform().Position();
    if (points.empty() || glm::length(position - points.back().position) >= minVertexDistance) {
        points.push_back({position, now});
    }
}

void TrailRenderer::DeclareFields(FieldBuilder<TrailRenderer>& fields) {
    fields.Add("time", &TrailRenderer::time, engine::kSeconds)
        .Add("startWidth", &TrailRenderer::startWidth)
        .Add("endWidth", &TrailRenderer::endWidth)
        .Add("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Add("emitting", &TrailRenderer::emitting)
        .Add("startColor", &TrailRenderer::startColor)
        .Add("endColor", &TrailRenderer::endColor)
        .Add("material", &TrailRenderer::material);
}

void TrailRenderer::OnEnable() {
    points_->clear();
    GetWorld().GetService<Renderer>().Add(*this);
}

void TrailRenderer::OnDisable() {
    // With no Renderer in the world there is nothing to unregister from.
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
