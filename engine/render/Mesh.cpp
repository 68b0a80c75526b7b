/*
 * Builds triangle meshes, from given data or as generated primitives, and uploads them to GL when
 * first bound. The primitives collect vertices and indices in a Builder and hand them to FromData,
 * which checks them before constructing the Mesh. Both lists stay in memory after the upload, so
 * Bind can upload them again when GlContext reports another context. The GL names are mutable
 * because Bind and Release work on a const Mesh.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/render/BufferOffset.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Builds triangles from vertices whose normals point outward; each triangle is wound so that
// (b - a) x (c - a) points the way its normals do, which is clockwise seen from outside in the
// left-handed world.
class Builder {
public:
    std::uint32_t Add(const Vec3& position, const Vec3& normal, const Vec2& uv) {
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Accepts the corners in either order and fixes the winding from the sum of their normals, so
    // the shapes below need not care which way round they go.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = vertices[a].position;
        const Vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        // The squared cross product is four times the squared area, so 1e-14 drops triangles under
        // about 5e-8 square metres.
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole or a cone tip)
        const Vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow the outline, since the quad is split from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

int AtLeast3(int segments) {
    return std::max(3, segments);
}

// A ring of vertices around y at height y, radius r, with normals from normalAt(angle).
template <class NormalAt>
std::vector<std::uint32_t> Ring(Builder& b, int segments, float y, float r, float v, NormalAt normalAt) {
    // Holds segments + 1 vertices: the first and last share a place but carry u 0 and 1, so the
    // texture closes without running backwards. 12 segments give 13 vertices, from +z at i = 0
    // through +x at i = 3.
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
        ring.push_back(b.Add(Vec3(dir.x * r, y, dir.z * r), normalAt(dir),
                             Vec2(static_cast<float>(i) / static_cast<float>(segments), v)));
    }
    return ring;
}

// Both rings need the same number of vertices, as index i stands for the same angle in each.
void Strip(Builder& b, const std::vector<std::uint32_t>& lower, const std::vector<std::uint32_t>& upper) {
    for (std::size_t i = 0; i + 1 < lower.size(); ++i) b.Quad(lower[i], upper[i], upper[i + 1], lower[i + 1]);
}

// Makes its own vertices instead of sharing the side's, because the rim needs a vertical normal
// here: ny is 1 for a top, -1 for a bottom.
void Cap(Builder& b, int segments, float y, float r, float ny) {
    const std::uint32_t centre = b.Add(Vec3(0.0f, y, 0.0f), Vec3(0.0f, ny, 0.0f), Vec2(0.5f, 0.5f));
    const auto ring = Ring(b, segments, y, r, 0.0f, [ny](const Vec3&) { return Vec3(0.0f, ny, 0.0f); });
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const Vec3 p = b.vertices[ring[i]].position;
        b.vertices[ring[i]].uv = Vec2(0.5f + 0.5f * p.x / r, 0.5f - 0.5f * p.z / r);
        b.Triangle(centre, ring[i], ring[i + 1]);
    }
}

// Latitude rings of a sphere of radius r between polar angles, centred at height centreY.
void SphereBand(Builder& b, int segments, int rings, float r, float centreY, float fromPolar, float toPolar,
                float vFrom, float vTo) {
    std::vector<std::uint32_t> previous;
    for (int j = 0; j <= rings; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(rings);
        const float polar = fromPolar + (toPolar - fromPolar) * t;
        const float ringRadius = r * std::sin(polar);
        const float y = r * std::cos(polar);
        auto ring =
            Ring(b, segments, centreY + y, ringRadius, vFrom + (vTo - vFrom) * t, [polar](const Vec3& dir) {
                return Vec3(dir.x * std::sin(polar), std::cos(polar), dir.z * std::sin(polar));
            });
        // Polar angles grow downwards from +y, so the previous ring is the upper one. At a pole
        // the ring shrinks to a point, and Triangle drops the empty half of each quad.
        if (!previous.empty()) Strip(b, ring, previous);
        previous = std::move(ring);
    }
}

}  // namespace

Mesh::Mesh(Key, std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // front() needs a vertex, which FromData has checked. Starting from one keeps the origin out
    // of the bounds of a mesh that lies away from it.
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::FromData(std::string name, std::vector<MeshVertex> vertices,
                                     std::vector<std::uint32_t> indices) {
    const std::string what = "mesh \"" + name + "\": ";
    if (vertices.empty()) throw std::invalid_argument(what + "no vertices");
    // A primitive of zero size also ends here, as Triangle has dropped all its faces.
    if (indices.empty() || indices.size() % 3 != 0) {
        throw std::invalid_argument(what + std::to_string(indices.size()) +
                                    " indices is not whole triangles");
    }
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            throw std::invalid_argument(what + "index " + std::to_string(index) + " past the last of " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    return std::make_shared<Mesh>(Key{}, std::move(name), std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    // Each face: its normal and two axes across it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const Vec3 n = face[0], u = face[1], v = face[2];
        auto corner = [&](float su, float sv) {
            // n, u and v cover one axis each, so the sum has 1 or -1 on every axis and h scales it
            // to a corner. For size (2, 1, 1), the +x face at (-1, -1) gives (1, -1, -1) * (1,
            // 0.5, 0.5) = (1, -0.5, -0.5), with uv (0, 1).
            return b.Add((n + u * su + v * sv) * h, n, Vec2((su + 1.0f) * 0.5f, (1.0f - sv) * 0.5f));
        };
        b.Quad(corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1));
    }
    return FromData("box", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> Mesh::Plane(const Vec2& size) {
    Builder b;
    const Vec2 h = size * 0.5f;
    const Vec3 up(0, 1, 0);
    // The top of the texture (v = 0) lies at +z. The compiler may evaluate the Add calls in any
    // order, which changes the vertices' numbers but not the shape.
    b.Quad(b.Add({-h.x, 0, -h.y}, up, {0, 1}), b.Add({-h.x, 0, h.y}, up, {0, 0}),
           b.Add({h.x, 0, h.y}, up, {1, 0}), b.Add({h.x, 0, -h.y}, up, {1, 1}));
    return FromData("plane", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = AtLeast3(segments);
    Builder b;
    const float h = height * 0.5f;
    auto side = [](const Vec3& dir) { return dir; };
    const auto lower = Ring(b, segments, -h, radius, 1.0f, side);
    const auto upper = Ring(b, segments, h, radius, 0.0f, side);
    Strip(b, lower, upper);
    Cap(b, segments, h, radius, 1.0f);
    Cap(b, segments, -h, radius, -1.0f);
    return FromData("cylinder", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = AtLeast3(segments);
    Builder b;
    const float h = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    auto side = [&](const Vec3& dir) {
        // Swapping height and radius makes the normal square to the slope, and slant makes it unit
        // length: radius 3 and height 4 give slant 5, so 0.8 outwards and 0.6 up.
        return Vec3(dir.x * height / slant, radius / slant, dir.z * height / slant);
    };
    const auto base = Ring(b, segments, -h, radius, 1.0f, side);
    // One tip vertex per segment, so each keeps its side's normal.
    const auto tip = Ring(b, segments, h, 0.0f, 0.0f, side);
    for (std::size_t i = 0; i + 1 < base.size(); ++i) {
        // Takes the middle of the segment's two base normals. One triangle per segment is enough,
        // as a quad's upper edge would have no length here.
        b.vertices[tip[i]].normal =
            glm::normalize(b.vertices[base[i]].normal + b.vertices[base[i + 1]].normal);
        b.Triangle(base[i], tip[i], base[i + 1]);
    }
    Cap(b, segments, -h, radius, -1.0f);
    return FromData("cone", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    Builder b;
    // A single ring step would give just the two poles and no triangles, so at least two are
    // taken.
    SphereBand(b, AtLeast3(segments), std::max(2, rings), radius, 0.0f, 0.0f, kPi, 0.0f, 1.0f);
    return FromData("sphere", std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    segments = AtLeast3(segments);
    Builder b;
    // Half the straight part: radius 0.5 and height 2 give 0.5. A height under two radii gives 0,
    // which leaves a sphere of that radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int capRings = std::max(2, segments / 4);
    SphereBand(b, segments, capRings, radius, half, 0.0f, kPi * 0.5f, 0.0f, 0.25f);
    auto side = [](const Vec3& dir) { return dir; };
    // These rings repeat the rims of the two caps in place, normal and v, so the side meets them
    // without a visible seam.
    const auto upper = Ring(b, segments, half, radius, 0.25f, side);
    const auto lower = Ring(b, segments, -half, radius, 0.75f, side);
    Strip(b, lower, upper);
    SphereBand(b, segments, capRings, radius, -half, kPi * 0.5f, kPi, 0.75f, 1.0f);
    return FromData("capsule", std::move(b.vertices), std::move(b.indices));
}

Mesh::~Mesh() {
    Release();
}

void Mesh::Release() const {
    // Names from another context are forgotten without a GL call. A mesh that was never bound has
    // vao_ 0 and deletes nothing.
    if (vao_ != 0 && glContext_ == GlContext::Current()) {
        const GLuint vao = vao_;
        glDeleteVertexArrays(1, &vao);
        const GLuint buffers[2] = {buffers_[0], buffers_[1]};
        glDeleteBuffers(2, buffers);
    }
    vao_ = 0;
    buffers_[0] = buffers_[1] = 0;
    glContext_ = 0;
}

void Mesh::Bind() const {
    const std::uint64_t context = GlContext::Current();
    if (context == 0) return;
    if (glContext_ != context || vao_ == 0) {
        vao_ = 0;  // a name from an earlier context is not ours to delete
        glContext_ = context;
        GLuint vao = 0;
        GLuint buffers[2] = {0, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        vao_ = vao;
        buffers_[0] = buffers[0];
        buffers_[1] = buffers[1];
        // The vertex array must be bound first, because it records the index buffer and the
        // attribute pointers set below. Each pointer also takes the array buffer bound at that
        // moment.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(MeshVertex)),
                     vertices_.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                     GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(MeshVertex, uv)));
        return;
    }
    glBindVertexArray(vao_);
}

}  // namespace engine
