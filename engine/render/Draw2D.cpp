/*
 * Collects one frame's screen-space triangles in a single vertex list, cut into batches that share
 * a texture. The first submission of a new frame drops what the previous one left, so callers
 * submit again each frame.
 */
#include "engine/render/Draw2D.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

Draw2D::Draw2D(World& world) : world_(world) {}

void Draw2D::Triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) {
    if (count % 3 != 0) {
        throw std::invalid_argument("Draw2D::Triangles: " + std::to_string(count) +
                                    " vertices is not whole triangles");
    }
    const std::int64_t frame = world_.GetTime().frameCount;
    if (frame != frame_) {
        // Left over from a frame nobody drew.
        Clear();
        frame_ = frame;
    }
    if (count == 0) return;
    if (vertices == nullptr) throw std::invalid_argument("Draw2D::Triangles: no vertices given");
    // Only the last batch can grow, which preserves submission order: 6 vertices with A, 3 with A,
    // then 3 with B give {A, 0, 9} and {B, 9, 3}, and a later A starts a third batch.
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back(Batch{texture, vertices_.size(), 0});
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    batches_.back().count += count;
}

Vec4 Draw2D::SafeArea() const {
    if (safeArea_.z <= 0.0f || safeArea_.w <= 0.0f) return Vec4(0.0f, 0.0f, screenSize_.x, screenSize_.y);
    return safeArea_;
}

void Draw2D::SetScreenSize(Vec2 size) {
    // Written as a negation so that NaN is refused too.
    if (!(size.x >= 1.0f && size.y >= 1.0f))
        throw std::invalid_argument("Draw2D::SetScreenSize: size below 1 x 1");
    screenSize_ = size;
}

void Draw2D::Clear() {
    vertices_.clear();
    batches_.clear();
}

}  // namespace engine
