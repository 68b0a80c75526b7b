/*
 * Registers the component with the world's Renderer while it is enabled, and declares its mesh and
 * material as named fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"

namespace engine {

void MeshRenderer::DeclareFields(FieldBuilder<MeshRenderer>& fields) {
    fields.Add("mesh", &MeshRenderer::mesh).Add("material", &MeshRenderer::material);
}

void MeshRenderer::OnEnable() {
    GetWorld().GetService<Renderer>().Add(*this);
}

void MeshRenderer::OnDisable() {
    // Looked up and tested, because the world may have no renderer at this point.
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
