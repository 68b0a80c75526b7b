#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Line segments for a debug view, in world space. Physics queries and the navigation mesh fill
// one; the renderer draws it. Plain data: nothing here knows who draws it or when.
struct DebugLines {
    struct Segment {
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Vec4 colour{1.0f};  // r, g, b, a in 0..1
    };

    std::vector<Segment> segments;

    void Add(const Vec3& from, const Vec3& to, const Vec4& colour) { segments.push_back({from, to, colour}); }
    void Clear() { segments.clear(); }
    bool Empty() const { return segments.empty(); }
};

}  // namespace engine
