/*
 * Collects a frame's UI as one growing vertex array plus batches that index runs of it. Quads are
 * split into triangles and sliced images into quads, so all geometry enters through AddTriangle,
 * which alone keeps batches and vertices in step.
 */
#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace engine {

void UiDrawList::AddTriangle(const std::shared_ptr<const Sprite>& sprite, const UiVertex& a,
                             const UiVertex& b, const UiVertex& c) {
    // Only the last batch can grow, because merging with an earlier one would change the drawing
    // order: sprites A, B, A make three batches.
    if (batches_.empty() || batches_.back().sprite != sprite)
        batches_.push_back({sprite, vertices_.size(), 0});
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

void UiDrawList::AddQuad(const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, const UiBox& uvRect,
                         Vec4 color) {
    // This also drops the empty cells that AddSliced produces for zero borders or a squeezed
    // middle.
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    const Vec2 p0 = rect.min;
    const Vec2 p1 = rect.Max();
    const Vec2 t0 = uvRect.min;
    const Vec2 t1 = uvRect.Max();
    const UiVertex tl{p0, t0, color};
    const UiVertex tr{{p1.x, p0.y}, {t1.x, t0.y}, color};
    const UiVertex br{p1, t1, color};
    const UiVertex bl{{p0.x, p1.y}, {t0.x, t1.y}, color};
    AddTriangle(sprite, tl, tr, br);
    AddTriangle(sprite, tl, br, bl);
}

void UiDrawList::AddSliced(const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, float scale,
                           Vec4 color) {
    // The sprite is read here, so it must not be null, unlike in AddQuad.
    const Vec2 texture(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height()));
    const Vec4 border = sprite->Border();  // left, top, right, bottom in pixels
    // Borders keep their size in canvas units, shrunk evenly when the rectangle is too small.
    Vec2 lead = Vec2(border.x, border.y) * scale;
    Vec2 trail = Vec2(border.z, border.w) * scale;
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = lead[axis] + trail[axis];
        // Each axis shrinks on its own. Borders of 24 + 24 in a width of 30 are scaled by 0.625 to
        // 15 + 15, which leaves no middle.
        if (sum > rect.size[axis] && sum > 0.0f) {
            lead[axis] *= rect.size[axis] / sum;
            trail[axis] *= rect.size[axis] / sum;
        }
    }
    const float xs[4] = {rect.min.x, rect.min.x + lead.x, rect.Max().x - trail.x, rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + lead.y, rect.Max().y - trail.y, rect.Max().y};
    // Texture cuts use the unshrunk borders, so a small rectangle squeezes the corners instead of
    // cropping them.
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
    // Starting at a multiple of 3 keeps the steps aligned with whole triangles.
    for (std::size_t i = from; i + 2 < vertices_.size(); i += 3) {
        const Vec2 a = vertices_[i].position;
        const Vec2 b = vertices_[i + 1].position;
        const Vec2 c = vertices_[i + 2].position;
        // Half the absolute cross product is the area whatever the winding; overlapping triangles
        // count separately.
        area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    }
    return area;
}

}  // namespace engine
