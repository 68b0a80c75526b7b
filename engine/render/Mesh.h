#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct MeshVertex {
    Vec3 position;         // metres, in the mesh's own axes
    Vec3 normal{0, 1, 0};  // unit length; used by toon and smooth shading (flat shading uses the faces)
    Vec2 uv{0, 0};         // (0, 0) = top-left of the texture
};

// Triangles in memory, uploaded to the GPU at their first draw. Triangles wind clockwise seen
// from their front (outside), as the left-handed world expects. Immutable once built, so one
// mesh may be shared by any number of renderers.
class Mesh {
public:
    // Throws std::invalid_argument for no vertices, an index count that is not a multiple of 3
    // or zero, or an index past the last vertex.
    static std::shared_ptr<Mesh> FromData(std::string name, std::vector<MeshVertex> vertices,
                                          std::vector<std::uint32_t> indices);

    // Primitives centred on the origin; sizes in metres, segment counts clamped to >= 3.
    static std::shared_ptr<Mesh> Box(const Vec3& size = kVecOne);
    // On the xz plane, facing +y.
    static std::shared_ptr<Mesh> Plane(const Vec2& size = Vec2(10.0f, 10.0f));
    // Upright along y.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    // height is the whole length, caps included (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);

    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }

    // For the renderer: binds the mesh's vertex array in the current GL context, uploading it
    // first when needed. Needs a current context.
    void Bind() const;

private:
    struct Key {};

public:
    Mesh(Key, std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

private:
    void Release() const;

    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
    mutable std::uint32_t vao_ = 0;
    mutable std::uint32_t buffers_[2] = {0, 0};
    mutable std::uint64_t glContext_ = 0;
};

}  // namespace engine
