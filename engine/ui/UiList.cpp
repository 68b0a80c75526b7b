/*
 * Lays out a list root's children as a column, a row or a grid. Arrange gathers the sizes of the
 * children that take part, has Place compute one box for each, and writes the boxes back into
 * their UiRects. Place changes no component, so it can also measure sizes that belong to no child.
 * Boxes match sizes by index, so the order must hold throughout.
 */
#include "engine/ui/UiList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiFieldCodecs.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <>
struct UiEnumNames<UiListLayout> {
    static constexpr std::array<std::string_view, 3> kNames{"Vertical", "Horizontal", "Grid"};
};

Vec2 UiList::Arrange(Vec2 listSize) {
    std::vector<UiRect*> items;
    std::vector<Vec2> sizes;
    for (Transform* child : GetTransform().Children()) {
        SceneObject& object = child->Owner();
        if (!object.IsAlive() || !object.ActiveSelf()) continue;
        if (auto* rect = object.GetComponent<UiRect>()) {
            items.push_back(rect);
            sizes.push_back(rect->size);
        }
    }
    Vec2 fitted = listSize;
    const std::vector<UiBox> boxes = Place(listSize, sizes, &fitted);
    for (std::size_t i = 0; i < items.size(); ++i) {
        UiRect& rect = *items[i];
        // With anchors and pivot all zero, offset can take the box's top-left corner as it is.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
        rect.offset = boxes[i].min;
        rect.size = boxes[i].size;
    }
    return fitContent ? fitted : listSize;
}

std::vector<UiBox> UiList::Place(Vec2 listSize, const std::vector<Vec2>& sizes, Vec2* fitted) const {
    std::vector<UiBox> boxes;
    boxes.reserve(sizes.size());
    const Vec2 inner(listSize.x - padding.x - padding.z, listSize.y - padding.y - padding.w);
    if (layout == UiListLayout::Grid) {
        // A row of n cells has only n - 1 gaps, hence the one extra spacing: inner width 632,
        // cells 200, spacing 16 give 648 / 216 = 3.
        const int fit = static_cast<int>(std::floor((inner.x + spacing.x) / (cellSize.x + spacing.x)));
        // At least one column, even in a list narrower than a cell, since perRow divides below.
        const int perRow = std::max(1, columns > 0 ? columns : fit);
        // Two items in three columns are centred as a pair; a short last row still starts at left.
        const int used = std::min(perRow, static_cast<int>(sizes.size()));
        const float rowWidth =
            static_cast<float>(used) * cellSize.x + static_cast<float>(std::max(0, used - 1)) * spacing.x;
        const float left = padding.x + (centerCross ? std::max(0.0f, (inner.x - rowWidth) * 0.5f) : 0.0f);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const int column = static_cast<int>(i) % perRow;
            const int row = static_cast<int>(i) / perRow;
            boxes.push_back({Vec2(left + static_cast<float>(column) * (cellSize.x + spacing.x),
                                  padding.y + static_cast<float>(row) * (cellSize.y + spacing.y)),
                             cellSize});
        }
        if (fitted != nullptr) {
            // Rounds up: 7 items at 3 per row make 9 / 3 = 3 rows.
            const int rows = (static_cast<int>(sizes.size()) + perRow - 1) / perRow;
            const float height =
                static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
            *fitted = Vec2(listSize.x, padding.y + height + padding.w);
        }
        return boxes;
    }
    const int along = layout == UiListLayout::Vertical ? 1 : 0;
    const int across = 1 - along;
    float cursor = along == 1 ? padding.y : padding.x;
    const float crossStart = across == 0 ? padding.x : padding.y;
    for (Vec2 size : sizes) {
        // size is a copy, so the caller's vector keeps its 0.
        if (size[across] <= 0.0f) size[across] = inner[across];
        Vec2 topLeft(0.0f);
        topLeft[along] = cursor;
        // An item larger than the inner space gets a negative shift and overhangs both sides
        // equally; the grid stops at 0 instead.
        topLeft[across] = crossStart + (centerCross ? (inner[across] - size[across]) * 0.5f : 0.0f);
        boxes.push_back({topLeft, size});
        cursor += size[along] + spacing[along];
    }
    if (fitted != nullptr) {
        // Takes back the gap after the last item; an empty list has none and fits to its padding.
        if (!sizes.empty()) cursor -= spacing[along];
        *fitted = listSize;
        (*fitted)[along] = cursor + (along == 1 ? padding.w : padding.z);
    }
    return boxes;
}

void UiList::DeclareFields(FieldBuilder<UiList>& fields) {
    fields.Add("layout", &UiList::layout)
        .Add("spacing", &UiList::spacing)
        .Add("padding", &UiList::padding)
        .Add("cellSize", &UiList::cellSize)
        .Add("columns", &UiList::columns)
        .Add("centerCross", &UiList::centerCross)
        .Add("fitContent", &UiList::fitContent);
}

}  // namespace engine
