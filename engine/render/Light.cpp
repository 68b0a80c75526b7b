/*
 * Registers the light with the world's Renderer while it is enabled and names its content fields.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::DeclareFields(FieldBuilder<Light>& fields) {
    fields.Add("lightType", &Light::type)
        .Add("color", &Light::color)
        .Add("intensity", &Light::intensity)
        .Add("range", &Light::range);
}

void Light::OnEnable() {
    GetWorld().GetService<Renderer>().Add(*this);
}

void Light::OnDisable() {
    // FindService can give null, and then there is nothing to leave.
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
