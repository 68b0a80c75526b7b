/*
 * Makes drawn parts in two ways. Pivot and Part create child objects, Part scaling a shared unit
 * mesh through the object's transform. Batch instead bakes each pose into the vertices, collects
 * them in one growing vertex and index list, and becomes a single child in AddTo. Rock makes its
 * own mesh by displacing a sphere's vertices.
 */
#include "game/content/PartBuilder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using engine::Vec3;

// The function-local static is built on the first call and then handed out again, so callers get
// the same mesh instance and can be drawn together. The other unit primitives work the same way.
std::shared_ptr<const engine::Mesh> PartBuilder::Box() {
    static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Box(engine::kVecOne);
    return mesh;
}

std::shared_ptr<const engine::Mesh> PartBuilder::Cylinder() {
    static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Cylinder(0.5f, 1.0f, 8);
    return mesh;
}

std::shared_ptr<const engine::Mesh> PartBuilder::Cone() {
    static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Cone(0.5f, 1.0f, 8);
    return mesh;
}

std::shared_ptr<const engine::Mesh> PartBuilder::Sphere() {
    static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Sphere(0.5f, 8, 6);
    return mesh;
}

engine::Material PartBuilder::Flat(const engine::Vec4& color, const char* name) {
    engine::Material material;
    material.color = color;
    material.shading = engine::Shading::Flat;
    material.name = name;
    return material;
}

engine::SceneObject& PartBuilder::Pivot(engine::SceneObject& parent, std::string name, const Vec3& position,
                                        const Vec3& euler) {
    engine::SceneObject& pivot = parent.CreateChild(std::move(name));
    // The layer is copied once, here, so set the parent's layer before adding children that should
    // share it.
    pivot.SetLayer(parent.Layer());
    pivot.GetTransform().SetLocalPosition(position);
    pivot.GetTransform().SetLocalRotation(engine::Euler(euler));
    return pivot;
}

engine::SceneObject& PartBuilder::Part(engine::SceneObject& parent, std::string name,
                                       std::shared_ptr<const engine::Mesh> mesh,
                                       const engine::Material& material, const Vec3& position,
                                       const Vec3& size, const Vec3& euler) {
    engine::SceneObject& part = Pivot(parent, std::move(name), position, euler);
    part.GetTransform().SetLocalScale(size);
    part.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return part;
}

engine::Mat4 PartBuilder::PoseMatrix(const Vec3& position, const Vec3& euler, const Vec3& scale) {
    const engine::Mat4 translate = glm::translate(engine::Mat4(1.0f), position);
    const engine::Mat4 rotate = glm::mat4_cast(engine::Euler(euler));
    // Read from right to left: scale, then rotate, then move. With scale 2, no rotation and
    // position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0) and then to (7, 0, 0).
    return translate * rotate * glm::scale(engine::Mat4(1.0f), scale);
}

void PartBuilder::Batch::Add(const engine::Mesh& mesh, const engine::Mat4& transform) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: with
    // scale (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0). It needs an invertible
    // transform, so no axis of the scale may be 0.
    const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(engine::Mat3(transform)));
    const bool mirrors = glm::determinant(engine::Mat3(transform)) < 0.0f;
    // Taken before any vertex is appended, this shifts the mesh's own indices to their place in
    // the merged list: with 24 vertices already held, index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const engine::MeshVertex& v : mesh.Vertices()) {
        engine::MeshVertex out = v;
        out.position = Vec3(transform * engine::Vec4(v.position, 1.0f));
        const Vec3 n = normalMatrix * v.normal;
        // Normalizing a zero vector would give NaN, so a normal without length keeps its source
        // value.
        out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
        vertices_.push_back(out);
    }
    const auto& indices = mesh.Indices();
    // Steps by whole triangles; one or two leftover indices at the end are ignored. A mirroring
    // transform reverses the winding, so the last two corners are swapped to restore it: 0, 1, 2
    // is stored as 0, 2, 1.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        indices_.push_back(base + indices[i]);
        indices_.push_back(base + indices[mirrors ? i + 2 : i + 1]);
        indices_.push_back(base + indices[mirrors ? i + 1 : i + 2]);
    }
}

void PartBuilder::Batch::Add(const std::shared_ptr<const engine::Mesh>& mesh, const Vec3& position,
                             const Vec3& size, const Vec3& euler) {
    Add(*mesh, PoseMatrix(position, euler, size));
}

std::shared_ptr<const engine::Mesh> PartBuilder::Batch::Build(std::string name) const {
    return engine::Mesh::FromData(std::move(name), vertices_, indices_);
}

void PartBuilder::Batch::AddTo(engine::SceneObject& parent, std::string name,
                               const engine::Material& material) const {
    if (Empty()) return;
    // The vertices are already in the parent's space, so the child sits at the origin with no turn
    // or scale. The name is copied here because Build takes it by move on the next line.
    engine::SceneObject& part = Pivot(parent, name, engine::kVecZero);
    part.AddComponent<engine::MeshRenderer>(Build(std::move(name)), material);
}

std::shared_ptr<const engine::Mesh> PartBuilder::Rock(std::uint32_t seed) {
    const auto sphere = engine::Mesh::Sphere(0.5f, 7, 5);
    std::vector<engine::MeshVertex> vertices = sphere->Vertices();
    // Hash the corner's place, not its index: the copies of one corner along the seam move together.
    const auto hash = [seed](const Vec3& p) {
        const auto q = [](float f) {
            // Rounding to thousandths gives seam copies that differ by a tiny float error the same
            // key in nearly every case. Going through a signed integer keeps negative coordinates
            // well defined: -0.25 becomes -250, then wraps to unsigned.
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(f * 1000.0f)));
        };
        std::uint32_t h =
            seed * 0x9e3779b9u ^ q(p.x) * 0x85ebca6bu ^ q(p.y) * 0xc2b2ae35u ^ q(p.z) * 0x27d4eb2fu;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        // The low 16 bits give a value from 0 to 1, both ends included.
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    for (engine::MeshVertex& v : vertices) {
        // The factor runs from 0.75 to 1.2, so a corner at radius 0.5 lands between 0.375 and 0.6.
        const float push = 0.75f + 0.45f * hash(v.position);
        v.position *= push;
        // Flatten the underside a little so the rock sits on the ground.
        if (v.position.y < -0.2f) v.position.y = -0.2f - (v.position.y + 0.2f) * 0.3f;
    }
    // The sphere's indices still fit because the loop moves vertices without adding or reordering
    // them.
    return engine::Mesh::FromData("rock" + std::to_string(seed), std::move(vertices), sphere->Indices());
}

}  // namespace game
