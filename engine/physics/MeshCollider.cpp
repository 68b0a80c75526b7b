/*
 * Reads and writes a mesh collider's triangles as content and hands them to the physics world as a
 * shape. DeclareFields binds the mesh member by name, and the codec specialisation converts the
 * value under that name; Shape then exposes the loaded mesh by address.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Fields.h"

namespace engine {

// {"vertices": [[x, y, z], ...], "triangles": [i, ...]}, checked as a whole, so the error
// names the mesh field rather than failing later when the collider is enabled.
template <>
struct FieldCodec<TriangleMesh> {
    static void Load(TriangleMesh& mesh, const Json& json, LoadContext& context, const std::string& path) {
        if (!json.is_object()) context.Fail(path, "expected an object with \"vertices\" and \"triangles\"");
        TriangleMesh loaded;
        for (const auto& [key, value] : json.items()) {
            if (key == "vertices") {
                FieldCodec<std::vector<Vec3>>::Load(loaded.vertices, value, context, path + "/vertices");
            } else if (key == "triangles") {
                FieldCodec<std::vector<std::uint32_t>>::Load(loaded.triangles, value, context,
                                                             path + "/triangles");
            } else {
                context.Fail(path + "/" + key, "unknown key \"" + key + "\"");
            }
        }
        // Waits until both arrays are read, since the keys may come in either order and indices
        // can only be checked against the final vertices. A missing key leaves its array empty for
        // this check to judge.
        if (const std::string problem = loaded.Problem(); !problem.empty()) context.Fail(path, problem);
        mesh = std::move(loaded);
    }
    static Json Dump(const TriangleMesh& mesh) {
        return Json{{"vertices", FieldCodec<std::vector<Vec3>>::Dump(mesh.vertices)},
                    {"triangles", FieldCodec<std::vector<std::uint32_t>>::Dump(mesh.triangles)}};
    }
};

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // Points at the member, so the shape must not outlive this collider, and comparing two such
    // shapes compares addresses, not triangles.
    shape.mesh = &mesh;
    return shape;
}

void MeshCollider::DeclareFields(FieldBuilder<MeshCollider>& fields) {
    fields.Add("isTrigger", &MeshCollider::isTrigger).Add("mesh", &MeshCollider::mesh);
}

}  // namespace engine
