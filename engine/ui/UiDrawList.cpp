#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace engine {

void UiDrawList::AddTriangle(const std::shared_ptr<const Sprite>& sprite, const UiVertex& a,
                             const UiVertex& b, const UiVertex& c) {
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

double UiDrawList::Area(std::size_t from) const {
    double area = 0.0;
    for (std::size_t i = from; i + 2 < vertices_.size(); i += 3) {
        const Vec2 a = vertices_[i].position;
        const Vec2 b = vertices_[i + 1].position;
        const Vec2 c = vertices_[i + 2].position;
        area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    }
    return area;
}

}  // namespace engine
