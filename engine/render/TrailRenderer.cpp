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

// A copy starts with no points of its own: it has not moved yet.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : ComponentOf(other),
      time(other.time),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      minVertexDistance(other.minVertexDistance),
      emitting(other.emitting),
      startColor(other.startColor),
      endColor(other.endColor),
      material(other.material) {}

void TrailRenderer::Sample(double now) {
    // Points older than their life are gone; the newest is kept until a farther one replaces it.
    std::size_t dead = 0;
    while (dead < points_.size() && now - points_[dead].birth > time) ++dead;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dead));
    if (!emitting) return;
    const Vec3 position = GetTransform().Position();
    if (points_.empty() || glm::length(position - points_.back().position) >= minVertexDistance) {
        points_.push_back({position, now});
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
    points_.clear();
    GetWorld().GetService<Renderer>().Add(*this);
}

void TrailRenderer::OnDisable() {
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
