/*
 * Reads materials, meshes and particle bursts from JSON, and writes materials and a short summary
 * of meshes back. Unknown keys are reported rather than skipped, and for materials and bursts an
 * absent key leaves the target's field as it was. Nested values go to their own codecs with the
 * path extended by their key, so a failure names the exact place in the document.
 */
#include "engine/render/RenderCodecs.h"

#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

// Catches misspelt keys, which Optional would pass over in silence. A key that a Load newly reads
// must also be added to its list here, or documents using it fail.
void CheckKeys(const Json& json, LoadContext& context, const std::string& path,
               std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) context.Fail(path + "/" + key, "unknown key");
    }
}

// A missing key leaves value untouched, so callers put the default there first. A null counts as
// present and goes to the codec.
template <class T>
void Optional(T& value, const Json& json, const char* key, LoadContext& context, const std::string& path) {
    if (auto it = json.find(key); it != json.end())
        FieldCodec<T>::Load(value, *it, context, path + "/" + key);
}

}  // namespace

void FieldCodec<Material>::Load(Material& m, const Json& json, LoadContext& context,
                                const std::string& path) {
    if (!json.is_object()) context.Fail(path, "expected a material object");
    CheckKeys(json, context, path,
              {"color", "texture", "textureOffset", "textureScale", "shading", "blend", "doubleSided", "fog",
               "name"});
    Optional(m.color, json, "color", context, path);
    if (auto it = json.find("texture"); it != json.end()) {
        // Null removes a texture the material already holds, such as the one a new ParticleSystem
        // starts with, whereas leaving the key out keeps it.
        if (it->is_null()) {
            m.mainTexture.reset();
        } else if (it->is_string()) {
            m.mainTexture = TextureLibrary::Instance().Find(it->get<std::string>());
            if (!m.mainTexture)
                context.Fail(path + "/texture", "unknown texture \"" + it->get<std::string>() + "\"");
        } else {
            context.Fail(path + "/texture", "expected the name of a texture or null");
        }
    }
    Optional(m.mainTextureOffset, json, "textureOffset", context, path);
    Optional(m.mainTextureScale, json, "textureScale", context, path);
    Optional(m.shading, json, "shading", context, path);
    Optional(m.blend, json, "blend", context, path);
    Optional(m.doubleSided, json, "doubleSided", context, path);
    Optional(m.fog, json, "fog", context, path);
    Optional(m.name, json, "name", context, path);
}

// Writes the same keys that Load accepts. A missing texture becomes null, which Load reads as
// none; a present one is written by name, so reading it back needs a library that finds that name.
Json FieldCodec<Material>::Dump(const Material& m) {
    return Json{{"color", FieldCodec<Vec4>::Dump(m.color)},
                {"texture", m.mainTexture ? Json(m.mainTexture->Name()) : Json()},
                {"textureOffset", FieldCodec<Vec2>::Dump(m.mainTextureOffset)},
                {"textureScale", FieldCodec<Vec2>::Dump(m.mainTextureScale)},
                {"shading", FieldCodec<Shading>::Dump(m.shading)},
                {"blend", FieldCodec<BlendMode>::Dump(m.blend)},
                {"doubleSided", m.doubleSided},
                {"fog", m.fog},
                {"name", m.name}};
}

// Takes null, a primitive's name, an object with "primitive" and its options, or an object with
// vertex arrays, tested in that order. An object with both "primitive" and "vertices" counts as a
// primitive, and its vertices are then reported as an unknown key.
void FieldCodec<std::shared_ptr<const Mesh>>::Load(std::shared_ptr<const Mesh>& mesh, const Json& json,
                                                   LoadContext& context, const std::string& path) {
    if (json.is_null()) {
        mesh.reset();
        return;
    }
    std::string primitive;
    if (json.is_string()) {
        primitive = json.get<std::string>();
    } else if (json.is_object() && json.contains("primitive")) {
        FieldCodec<std::string>::Load(primitive, json["primitive"], context, path + "/primitive");
    }
    // A bare name gets an empty set of options, so "box" and {"primitive": "box"} run through the
    // same code and end with the same defaults.
    const Json options = json.is_object() ? json : Json::object();
    auto number = [&](const char* key, float fallback) {
        float value = fallback;
        Optional(value, options, key, context, path);
        return value;
    };
    auto whole = [&](const char* key, int fallback) {
        int value = fallback;
        Optional(value, options, key, context, path);
        return value;
    };
    if (!primitive.empty()) {
        if (primitive == "box") {
            // Keys are checked per shape, so a radius given to a box is reported instead of
            // ignored.
            CheckKeys(options, context, path, {"primitive", "size"});
            Vec3 size = kVecOne;
            Optional(size, options, "size", context, path);
            mesh = Mesh::Box(size);
        } else if (primitive == "plane") {
            CheckKeys(options, context, path, {"primitive", "size"});
            Vec2 size(10.0f, 10.0f);
            Optional(size, options, "size", context, path);
            mesh = Mesh::Plane(size);
        } else if (primitive == "cylinder" || primitive == "cone") {
            CheckKeys(options, context, path, {"primitive", "radius", "height", "segments"});
            const float radius = number("radius", 0.5f), height = number("height", 1.0f);
            const int segments = whole("segments", 12);
            mesh = primitive == "cone" ? Mesh::Cone(radius, height, segments)
                                       : Mesh::Cylinder(radius, height, segments);
        } else if (primitive == "sphere") {
            CheckKeys(options, context, path, {"primitive", "radius", "segments", "rings"});
            mesh = Mesh::Sphere(number("radius", 0.5f), whole("segments", 12), whole("rings", 8));
        } else if (primitive == "capsule") {
            CheckKeys(options, context, path, {"primitive", "radius", "height", "segments"});
            mesh = Mesh::Capsule(number("radius", 0.5f), number("height", 2.0f), whole("segments", 12));
        } else {
            context.Fail(path, "unknown primitive \"" + primitive +
                                   "\" (box, plane, cylinder, cone, sphere, capsule)");
        }
        return;
    }
    // The lines after this check count on Fail not returning, since they read both keys from a
    // const object, where looking up an absent key is undefined.
    if (!json.is_object() || !json.contains("vertices") || !json.contains("triangles")) {
        context.Fail(path, "expected a primitive name or a mesh with \"vertices\" and \"triangles\"");
    }
    CheckKeys(json, context, path, {"name", "vertices", "normals", "uvs", "triangles"});
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    std::string name = "data";
    Optional(name, json, "name", context, path);
    // Positions and triangles are required and so loaded directly. Normals and uvs may be left
    // out; an empty array then means the same as none, and the size checks below let it through.
    FieldCodec<std::vector<Vec3>>::Load(positions, json["vertices"], context, path + "/vertices");
    Optional(normals, json, "normals", context, path);
    Optional(uvs, json, "uvs", context, path);
    FieldCodec<std::vector<std::uint32_t>>::Load(triangles, json["triangles"], context, path + "/triangles");
    if (!normals.empty() && normals.size() != positions.size())
        context.Fail(path + "/normals", "one normal per vertex expected");
    if (!uvs.empty() && uvs.size() != positions.size())
        context.Fail(path + "/uvs", "one uv per vertex expected");
    std::vector<MeshVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        vertices[i].position = positions[i];
        // Zero is the starting value for the sum of face normals below, not a final normal.
        vertices[i].normal = normals.empty() ? Vec3(0.0f) : normals[i];
        if (!uvs.empty()) vertices[i].uv = uvs[i];
    }
    // An std::invalid_argument thrown while the mesh is built becomes a Fail that carries this
    // mesh's path.
    try {
        if (normals.empty()) {
            // Area-weighted face normals, as toon shading wants something smooth.
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
                // Checked before the indices are used to read positions. A bad index ends only the
                // summing; the triangles still go to FromData unchanged.
                if (triangles[t] >= vertices.size() || triangles[t + 1] >= vertices.size() ||
                    triangles[t + 2] >= vertices.size())
                    break;
                const Vec3 a = positions[triangles[t]], b = positions[triangles[t + 1]],
                           c = positions[triangles[t + 2]];
                // Left unnormalized on purpose: its length is twice the triangle's area, so larger
                // faces weigh more in the sum. Legs of 2 and 1 at a right angle give length 2 for
                // an area of 1.
                const Vec3 face = glm::cross(b - a, c - a);
                for (std::size_t k = 0; k < 3; ++k) vertices[triangles[t + k]].normal += face;
            }
            // A vertex that no triangle uses, or whose faces cancel out, has a zero sum with no
            // direction, so it gets the up vector.
            for (MeshVertex& v : vertices)
                v.normal = glm::length(v.normal) > 0.0f ? glm::normalize(v.normal) : kVecUp;
        }
        mesh = Mesh::FromData(name, std::move(vertices), std::move(triangles));
    } catch (const std::invalid_argument& error) {
        context.Fail(path, error.what());
    }
}

// A summary, not a round trip: vertices and indices are left out, and Load does not accept an
// object with just these keys.
Json FieldCodec<std::shared_ptr<const Mesh>>::Dump(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    return Json{{"name", mesh->Name()}, {"triangles", mesh->TriangleCount()}};
}

void FieldCodec<ParticleBurst>::Load(ParticleBurst& burst, const Json& json, LoadContext& context,
                                     const std::string& path) {
    if (!json.is_object()) context.Fail(path, "expected {\"time\": seconds, \"count\": particles}");
    CheckKeys(json, context, path, {"time", "count"});
    Optional(burst.time, json, "time", context, path);
    Optional(burst.count, json, "count", context, path);
    // Zero is allowed and emits nothing, as the loop in ParticleSystem::Emit then does not run.
    if (burst.count < 0) context.Fail(path + "/count", "a burst of a negative count");
}

}  // namespace engine
