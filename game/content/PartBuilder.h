#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
}

namespace game {

// Helpers that build characters and scenery from primitives. A part is a child object with a
// MeshRenderer; its size comes from the object's scale over a shared unit mesh, so a hundred
// boxes share one mesh. Scaled parts are leaves: pivots (the joints that clips animate) keep a
// scale of 1 so that what hangs under them is not stretched. Positions are metres in the
// parent's axes, angles Euler degrees (applied z, then x, then y).
class PartBuilder {
public:
    // Unit primitives, made once per process: a 1 m box; a cylinder, cone and sphere 1 m across
    // and 1 m tall, upright along y, centred on the origin. Few sides: the low-poly look.
    static std::shared_ptr<const engine::Mesh> Box();
    static std::shared_ptr<const engine::Mesh> Cylinder();
    static std::shared_ptr<const engine::Mesh> Cone();
    static std::shared_ptr<const engine::Mesh> Sphere();

    // A flat-shaded opaque surface of one colour.
    static engine::Material Flat(const engine::Vec4& color, const char* name = "");

    // An empty child: a joint the clips animate, or a point (spawn, effect anchor).
    static engine::SceneObject& Pivot(engine::SceneObject& parent, std::string name,
                                      const engine::Vec3& position,
                                      const engine::Vec3& euler = engine::kVecZero);
    // A drawn child: mesh scaled by size (for the unit primitives, the part's extent in metres).
    static engine::SceneObject& Part(engine::SceneObject& parent, std::string name,
                                     std::shared_ptr<const engine::Mesh> mesh,
                                     const engine::Material& material, const engine::Vec3& position,
                                     const engine::Vec3& size, const engine::Vec3& euler = engine::kVecZero);

    // The matrix of a pose: translate * rotate (Euler degrees) * scale.
    static engine::Mat4 PoseMatrix(const engine::Vec3& position, const engine::Vec3& euler,
                                   const engine::Vec3& scale = engine::kVecOne);

    // Static scenery of one material merged into one mesh: one draw call however many rocks.
    class Batch {
    public:
        // Appends mesh carried by transform (positions and normals). A transform that mirrors
        // (negative determinant) keeps the triangles' outward winding.
        void Add(const engine::Mesh& mesh, const engine::Mat4& transform);
        void Add(const std::shared_ptr<const engine::Mesh>& mesh, const engine::Vec3& position,
                 const engine::Vec3& size, const engine::Vec3& euler = engine::kVecZero);
        bool Empty() const { return indices_.empty(); }
        std::size_t TriangleCount() const { return indices_.size() / 3; }
        // The merged mesh; Empty() must be false.
        std::shared_ptr<const engine::Mesh> Build(std::string name) const;
        // Adds a drawn child of parent with the merged mesh; nothing when empty.
        void AddTo(engine::SceneObject& parent, std::string name, const engine::Material& material) const;

    private:
        std::vector<engine::MeshVertex> vertices_;
        std::vector<std::uint32_t> indices_;
    };

    // A rough boulder: a low sphere whose corners are pushed in and out by a seeded hash, 1 m
    // across before scaling. The same seed gives the same rock.
    static std::shared_ptr<const engine::Mesh> Rock(std::uint32_t seed);
};

}  // namespace game
