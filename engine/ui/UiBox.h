#pragma once

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned rectangle, y growing downwards (UI and screen space: origin top left).
struct UiBox {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // Edges included on the min side, excluded on the max side, so that neighbours never share a point.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
    }
    // Grown (or shrunk) about its centre to at least the given size.
    UiBox AtLeast(Vec2 minimum) const {
        const Vec2 grown = glm::max(size, minimum);
        return {Center() - grown * 0.5f, grown};
    }
    bool operator==(const UiBox&) const = default;
};

// The part both share, of zero size when they do not meet.
inline UiBox IntersectionOf(const UiBox& a, const UiBox& b) {
    const Vec2 low = glm::max(a.min, b.min);
    return {low, glm::max(glm::min(a.Max(), b.Max()) - low, Vec2(0.0f))};
}

}  // namespace engine
