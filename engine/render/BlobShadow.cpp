/*
 * Keeps a ground shadow registered with the world's Renderer while it is enabled, and gives the
 * field builder its settings by name.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"

namespace engine {

void BlobShadow::DeclareFields(FieldBuilder<BlobShadow>& fields) {
    fields.Add("radius", &BlobShadow::radius)
        .Add("opacity", &BlobShadow::opacity)
        .Add("height", &BlobShadow::height);
}

void BlobShadow::OnEnable() {
    GetWorld().GetService<Renderer>().Add(*this);
}

void BlobShadow::OnDisable() {
    // With no renderer in the world there is nothing to leave, so disabling does nothing.
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
