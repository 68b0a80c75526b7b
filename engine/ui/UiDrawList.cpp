/*
 * Collects a frame's UI as a flat list of triangles, cut to a clip rectangle on the way in.
 * AddSliced splits into quads, AddQuad into two triangles, and AddTriangle does the cutting and
 * appends the vertices. Batches only record runs of vertices with the same sprite, so call order
 * is drawing order. A clip affects only what is added while it is set.
 */
#include "engine/ui/UiDrawList.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

UiVertex Between(const UiVertex& a, const UiVertex& b, float t) {
    // Position, uv and colour move by the same t, so the texture and any gradient stay in place
    // where a triangle is cut.
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// The part of a convex polygon on the inner side of one edge of a box (Sutherland-Hodgman):
// axis 0 or 1, keeping coordinates >= limit (sign +1) or <= limit (sign -1). At most 9 corners
// come out of a triangle cut by four edges.
struct Polygon {
    std::array<UiVertex, 10> corners;
    int count = 0;
};
Polygon CutBy(const Polygon& in, int axis, float limit, float sign) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const UiVertex& a = in.corners[static_cast<std::size_t>(i)];
        const UiVertex& b = in.corners[static_cast<std::size_t>((i + 1) % in.count)];
        // The sign makes "inside" mean >= 0 for both kinds of limit: x = 120 against an upper
        // limit of 100 gives (120 - 100) * -1 = -20, outside.
        const float da = (a.position[axis] - limit) * sign;
        const float db = (b.position[axis] - limit) * sign;
        if (da >= 0.0f) out.corners[static_cast<std::size_t>(out.count++)] = a;
        // Only an edge with one end inside and one outside gets a new corner, so da and db differ
        // and the division is sound. da = 30 and db = -10 put it at t = 0.75. Adding it after a
        // keeps the corners in order around the polygon.
        if ((da >= 0.0f) != (db >= 0.0f) && out.count < static_cast<int>(out.corners.size()))
            out.corners[static_cast<std::size_t>(out.count++)] = Between(a, b, da / (da - db));
    }
    return out;
}

// Unlike UiBox::Contains this includes the max edges, so a triangle that just touches the clip's
// border is not cut.
bool Inside(const UiBox& box, Vec2 p) {
    return p.x >= box.min.x && p.y >= box.min.y && p.x <= box.Max().x && p.y <= box.Max().y;
}

}  // namespace

void UiDrawList::AddTriangle(const std::shared_ptr<const Sprite>& sprite, const UiVertex& a,
                             const UiVertex& b, const UiVertex& c) {
    // The box is convex, so three corners inside mean the whole triangle is inside and can be
    // appended as it is.
    if (clip_ && !(Inside(*clip_, a.position) && Inside(*clip_, b.position) && Inside(*clip_, c.position))) {
        const UiBox box = *clip_;
        Polygon polygon;
        polygon.corners[0] = a;
        polygon.corners[1] = b;
        polygon.corners[2] = c;
        polygon.count = 3;
        polygon = CutBy(polygon, 0, box.min.x, 1.0f);
        polygon = CutBy(polygon, 0, box.Max().x, -1.0f);
        polygon = CutBy(polygon, 1, box.min.y, 1.0f);
        polygon = CutBy(polygon, 1, box.Max().y, -1.0f);
        const std::optional<UiBox> keep = clip_;
        // Without this the recursive calls would test the cut corners again, and one that rounding
        // left slightly outside would be cut anew.
        clip_.reset();  // what is left lies inside
        const auto corners = static_cast<std::size_t>(polygon.count);
        // A fan around corner 0: five corners give three triangles, fewer than three give none.
        // Writing i + 1 < corners avoids unsigned wrap-around when nothing is left.
        for (std::size_t i = 1; i + 1 < corners; ++i)
            AddTriangle(sprite, polygon.corners[0], polygon.corners[i], polygon.corners[i + 1]);
        clip_ = keep;
        return;
    }
    // Only the last batch can grow. Joining an earlier one with the same sprite would draw these
    // triangles beneath what was added in between.
    if (batches_.empty() || batches_.back().sprite != sprite)
        batches_.push_back({sprite, vertices_.size(), 0});
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

void UiDrawList::AddQuad(const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, const UiBox& uvRect,
                         Vec4 color) {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    // Wholly cut away: nothing to add (a long list's rows far out of view cost nothing).
    if (clip_ && (rect.Max().x <= clip_->min.x || rect.min.x >= clip_->Max().x ||
                  rect.Max().y <= clip_->min.y || rect.min.y >= clip_->Max().y))
        return;
    const Vec2 p0 = rect.min;
    const Vec2 p1 = rect.Max();
    const Vec2 t0 = uvRect.min;
    const Vec2 t1 = uvRect.Max();
    const UiVertex tl{p0, t0, color};
    const UiVertex tr{{p1.x, p0.y}, {t1.x, t0.y}, color};
    const UiVertex br{p1, t1, color};
    const UiVertex bl{{p0.x, p1.y}, {t0.x, t1.y}, color};
    // Both triangles share the diagonal from tl to br and run the same way round.
    AddTriangle(sprite, tl, tr, br);
    AddTriangle(sprite, tl, br, bl);
}

void UiDrawList::AddSliced(const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, float scale,
                           Vec4 color) {
    const Vec2 texture(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height()));
    const Vec4 border = sprite->Border();  // left, top, right, bottom in pixels
    // Borders keep their size in canvas units, shrunk evenly when the rectangle is too small.
    Vec2 lead = Vec2(border.x, border.y) * scale;
    Vec2 trail = Vec2(border.z, border.w) * scale;
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = lead[axis] + trail[axis];
        // A width of 20 with borders of 16 and 16 has sum 32, so each becomes 10 and the middle
        // column gets zero width, which AddQuad skips.
        if (sum > rect.size[axis] && sum > 0.0f) {
            lead[axis] *= rect.size[axis] / sum;
            trail[axis] *= rect.size[axis] / sum;
        }
    }
    const float xs[4] = {rect.min.x, rect.min.x + lead.x, rect.Max().x - trail.x, rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + lead.y, rect.Max().y - trail.y, rect.Max().y};
    // Texture cuts use the unshrunk border, so a tight rectangle squeezes the corners rather than
    // cropping them. A border of 8 in a 32 pixel texture cuts at 0.25 and 0.75.
    const float us[4] = {0.0f, border.x / texture.x, 1.0f - border.z / texture.x, 1.0f};
    const float vs[4] = {0.0f, border.y / texture.y, 1.0f - border.w / texture.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const UiBox cell{{xs[column], ys[row]}, {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
            const UiBox uv{{us[column], vs[row]}, {us[column + 1] - us[column], vs[row + 1] - vs[row]}};
            AddQuad(sprite, cell, uv, color);
        }
    }
}

double UiDrawList::Area(std::size_t from) const {
    double area = 0.0;
    for (std::size_t i = from; i + 2 < vertices_.size(); i += 3) {
        const Vec2 a = vertices_[i].position;
        const Vec2 b = vertices_[i + 1].position;
        const Vec2 c = vertices_[i + 2].position;
        // Half the cross product of two sides; the absolute value makes the winding irrelevant.
        // Overlapping triangles count in full each, and from must be a multiple of 3 to start on a
        // triangle.
        area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    }
    return area;
}

}  // namespace engine
