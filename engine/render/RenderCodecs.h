#pragma once

// JSON codecs of the render module's field types (meshes, materials, enums, bursts), for the
// .cpp files of components with such fields (it includes Fields.h, so never from a header).
#include <memory>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class Mesh;

namespace detail {

template <class E, std::size_t N>
void LoadEnum(E& value, const Json& json, LoadContext& context, const std::string& path,
              const std::pair<E, const char*> (&names)[N]) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        for (const auto& [e, name] : names) {
            if (text == name) {
                value = e;
                return;
            }
        }
    }
    std::string choices;
    for (const auto& [e, name] : names)
        choices += (choices.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    context.Fail(path, "expected one of " + choices);
}

template <class E, std::size_t N>
Json DumpEnum(E value, const std::pair<E, const char*> (&names)[N]) {
    for (const auto& [e, name] : names) {
        if (e == value) return name;
    }
    return nullptr;
}

inline constexpr std::pair<Shading, const char*> kShadingNames[] = {
    {Shading::Flat, "flat"}, {Shading::Toon, "toon"}, {Shading::Unlit, "unlit"}, {Shading::Smooth, "smooth"}};
inline constexpr std::pair<BlendMode, const char*> kBlendNames[] = {
    {BlendMode::Opaque, "opaque"}, {BlendMode::Alpha, "alpha"}, {BlendMode::Additive, "additive"}};
inline constexpr std::pair<LightType, const char*> kLightTypeNames[] = {
    {LightType::Directional, "directional"}, {LightType::Point, "point"}};
inline constexpr std::pair<EmitShape, const char*> kEmitShapeNames[] = {{EmitShape::Point, "point"},
                                                                        {EmitShape::Sphere, "sphere"},
                                                                        {EmitShape::Cone, "cone"},
                                                                        {EmitShape::Circle, "circle"}};
inline constexpr std::pair<SimulationSpace, const char*> kSpaceNames[] = {{SimulationSpace::Local, "local"},
                                                                          {SimulationSpace::World, "world"}};
inline constexpr std::pair<ParticleRender, const char*> kParticleRenderNames[] = {
    {ParticleRender::Billboard, "billboard"},
    {ParticleRender::Stretched, "stretched"},
    {ParticleRender::Horizontal, "horizontal"}};

}  // namespace detail

#define KELM_ENUM_CODEC(Type, table)                                                               \
    template <>                                                                                    \
    struct FieldCodec<Type> {                                                                      \
        using Value = Type; /* a type can take no parentheses where it is declared by reference */ \
        static void Load(Value& v, const Json& j, LoadContext& c, const std::string& p) {          \
            detail::LoadEnum(v, j, c, p, detail::table);                                           \
        }                                                                                          \
        static Json Dump(const Type& v) { return detail::DumpEnum(v, detail::table); }             \
    };
KELM_ENUM_CODEC(Shading, kShadingNames)
KELM_ENUM_CODEC(BlendMode, kBlendNames)
KELM_ENUM_CODEC(LightType, kLightTypeNames)
KELM_ENUM_CODEC(EmitShape, kEmitShapeNames)
KELM_ENUM_CODEC(SimulationSpace, kSpaceNames)
KELM_ENUM_CODEC(ParticleRender, kParticleRenderNames)
#undef KELM_ENUM_CODEC

// {"color": [r,g,b,a], "texture": "lightning" | null, "textureOffset": [u,v], "textureScale": [u,v],
//  "shading": "flat"|"toon"|"unlit"|"smooth", "blend": "opaque"|"alpha"|"additive", "doubleSided", "fog",
//  "name"}.
// Keys left out keep the material's current values; unknown keys are errors.
template <>
struct FieldCodec<Material> {
    static void Load(Material& m, const Json& json, LoadContext& context, const std::string& path);
    static Json Dump(const Material& m);
};

// "box" | "plane" | "cylinder" | "cone" | "sphere" | "capsule" (default sizes), or
// {"primitive": "box", "size": [x,y,z]} | {"primitive": "plane", "size": [x,z]} |
// {"primitive": "cylinder" | "cone", "radius", "height", "segments"} | {"primitive": "sphere",
// "radius", "segments", "rings"} | {"primitive": "capsule", "radius", "height", "segments"}, or a
// mesh from data: {"name", "vertices": [[x,y,z]...], "normals": [[x,y,z]...], "uvs": [[u,v]...],
// "triangles": [i, j, k, ...]} (normals and uvs optional; missing normals come from the faces).
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static void Load(std::shared_ptr<const Mesh>& mesh, const Json& json, LoadContext& context,
                     const std::string& path);
    static Json Dump(const std::shared_ptr<const Mesh>& mesh);
};

template <>
struct FieldCodec<ParticleBurst> {
    static void Load(ParticleBurst& burst, const Json& json, LoadContext& context, const std::string& path);
    static Json Dump(const ParticleBurst& burst) {
        return Json{{"time", burst.time}, {"count", burst.count}};
    }
};

}  // namespace engine
