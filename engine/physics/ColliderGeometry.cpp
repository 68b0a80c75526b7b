// Colliders as world triangles, for the navigation bake.
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

namespace {

// The 12 triangles of a box given by its 8 world corners (bit 0: +x, bit 1: +y, bit 2: +z),
// each wound clockwise seen from outside, whatever mirroring the transform did.
void AppendBox(ColliderGeometry& out, const std::array<Vec3, 8>& corners) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), corners.begin(), corners.end());
    Vec3 centre{0.0f};
    for (const Vec3& c : corners) centre += c / 8.0f;
    // Each face as a loop of 4 corners.
    static constexpr std::array<std::array<std::uint32_t, 4>, 6> kFaces{{
        {0, 2, 6, 4},
        {1, 3, 7, 5},  // -x, +x
        {0, 1, 5, 4},
        {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2},
        {4, 5, 7, 6},  // -z, +z
    }};
    for (const auto& face : kFaces) {
        const Vec3& a = corners[face[0]];
        const Vec3& b = corners[face[1]];
        const Vec3& c = corners[face[2]];
        const Vec3 faceCentre = 0.5f * (a + c);
        // The bake reads cross(b - a, c - a) as the front; make it point outwards.
        const bool outward = glm::dot(glm::cross(b - a, c - a), faceCentre - centre) >= 0.0f;
        const std::array<std::uint32_t, 4> loop =
            outward ? face : std::array<std::uint32_t, 4>{face[0], face[3], face[2], face[1]};
        out.triangles.insert(out.triangles.end(), {base + loop[0], base + loop[1], base + loop[2]});
        out.triangles.insert(out.triangles.end(), {base + loop[0], base + loop[2], base + loop[3]});
    }
}

}  // namespace

ColliderGeometry PhysicsWorld::Impl::GeometryOf(const Body& body) const {
    ColliderGeometry out;
    out.collider = body.collider;
    out.layer = body.layer;
    const Transform& transform = body.collider->GetTransform();
    const ColliderShape& s = body.shape;
    if (s.kind == ColliderShape::Kind::Mesh) {
        const Mat4 toWorld = transform.LocalToWorld();
        for (const Vec3& v : s.mesh->vertices) out.vertices.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
        out.triangles = s.mesh->triangles;
        // A mirroring scale turns every triangle inside out.
        if (body.scale.x * body.scale.y * body.scale.z < 0.0f) {
            for (std::size_t i = 0; i + 2 < out.triangles.size(); i += 3)
                std::swap(out.triangles[i + 1], out.triangles[i + 2]);
        }
        return out;
    }
    out.convex = true;
    std::array<Vec3, 8> corners;
    if (s.kind == ColliderShape::Kind::Box) {
        const Vec3 half = 0.5f * s.size;
        for (std::uint32_t i = 0; i < 8; ++i) {
            corners[i] = transform.TransformPoint(s.center + Vec3{(i & 1u) ? half.x : -half.x,
                                                                  (i & 2u) ? half.y : -half.y,
                                                                  (i & 4u) ? half.z : -half.z});
        }
    } else {
        // Spheres and capsules as their box, from the built (scaled) shape.
        btVector3 lo;
        btVector3 hi;
        body.btShape->getAabb(btTransform::getIdentity(), lo, hi);
        const btTransform& pose = body.object->getWorldTransform();
        for (std::uint32_t i = 0; i < 8; ++i) {
            const btVector3 local((i & 1u) ? hi.x() : lo.x(), (i & 2u) ? hi.y() : lo.y(),
                                  (i & 4u) ? hi.z() : lo.z());
            corners[i] = FromBt(pose(local));
        }
    }
    AppendBox(out, corners);
    return out;
}

std::vector<ColliderGeometry> PhysicsWorld::GatherGeometry(std::uint32_t layerMask) const {
    std::vector<ColliderGeometry> out;
    for (const auto& [id, body] : impl_->bodies) {
        if (!body->Valid() || body->trigger || body->mover != nullptr) continue;
        if ((layerMask >> static_cast<unsigned>(body->layer) & 1u) == 0) continue;
        out.push_back(impl_->GeometryOf(*body));
    }
    return out;
}

namespace {

// A transform's local pose, or the pose Instantiate gives the copy of the template's root.
struct LocalPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The chain from the template's root down to transform, each with the pose its copy will have.
std::vector<LocalPose> PosesDownTo(const Transform& transform, const Transform& root,
                                   const LocalPose& placed) {
    std::vector<LocalPose> chain;
    // The copy's every local rotation goes through Transform::SetLocalRotation, which normalises.
    for (const Transform* t = &transform; t != &root; t = t->Parent())
        chain.push_back({t->LocalPosition(), glm::normalize(t->LocalRotation()), t->LocalScale()});
    chain.push_back(placed);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Transform::LocalToWorld, TransformPoint and LossyScale over such a chain, in the same
// arithmetic, so that the copy's geometry comes out the same to the bit.
Mat4 ChainToWorld(const std::vector<LocalPose>& chain) {
    Mat4 world(1.0f);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const LocalPose& p = chain[i];
        const Mat4 local = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                           glm::scale(Mat4(1.0f), p.scale);
        world = i == 0 ? local : world * local;
    }
    return world;
}

Vec3 ChainPoint(const std::vector<LocalPose>& chain, Vec3 point) {
    for (auto p = chain.rbegin(); p != chain.rend(); ++p)
        point = p->position + p->rotation * (p->scale * point);
    return point;
}

Vec3 ChainScale(const std::vector<LocalPose>& chain) {
    Vec3 scale = chain.front().scale;
    for (std::size_t i = 1; i < chain.size(); ++i) scale = scale * chain[i].scale;
    return scale;
}

}  // namespace

std::optional<std::vector<ColliderGeometry>> TemplateGeometry(const SceneObject& root, const Vec3& position,
                                                              const Quat& rotation, std::uint32_t layerMask) {
    const Transform& rootTransform = root.GetTransform();
    // Transform::SetRotation keeps a unit quaternion.
    const LocalPose placed{position, glm::normalize(rotation), rootTransform.LocalScale()};
    std::vector<ColliderGeometry> out;
    bool known = true;
    const std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
        if (!object.ActiveSelf()) return;  // no body for a collider of an inactive object
        for (const auto& component : object.Components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (collider == nullptr || !collider->Enabled() || collider->isTrigger) continue;
            if ((layerMask >> static_cast<unsigned>(object.Layer()) & 1u) == 0) continue;
            const std::vector<LocalPose> chain = PosesDownTo(object.GetTransform(), rootTransform, placed);
            const ColliderShape shape = collider->Shape();
            ColliderGeometry geometry;
            geometry.collider = collider;
            geometry.layer = object.Layer();
            if (dynamic_cast<const MeshCollider*>(collider) != nullptr && shape.mesh != nullptr) {
                if (shape.mesh->triangles.empty()) continue;  // no body for an empty mesh
                const Mat4 toWorld = ChainToWorld(chain);
                for (const Vec3& v : shape.mesh->vertices)
                    geometry.vertices.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
                geometry.triangles = shape.mesh->triangles;
                const Vec3 scale = ChainScale(chain);
                if (scale.x * scale.y * scale.z < 0.0f) {
                    for (std::size_t i = 0; i + 2 < geometry.triangles.size(); i += 3)
                        std::swap(geometry.triangles[i + 1], geometry.triangles[i + 2]);
                }
            } else if (dynamic_cast<const BoxCollider*>(collider) != nullptr) {
                geometry.convex = true;
                const Vec3 half = 0.5f * shape.size;
                std::array<Vec3, 8> corners;
                for (std::uint32_t i = 0; i < 8; ++i) {
                    corners[i] = ChainPoint(
                        chain, shape.center + Vec3{(i & 1u) ? half.x : -half.x, (i & 2u) ? half.y : -half.y,
                                                   (i & 4u) ? half.z : -half.z});
                }
                AppendBox(geometry, corners);
            } else {
                known = false;
                return;
            }
            out.push_back(std::move(geometry));
        }
        for (const Transform* child : object.GetTransform().Children()) visit(child->Owner());
    };
    visit(root);
    if (!known) return std::nullopt;
    return out;
}

}  // namespace engine
