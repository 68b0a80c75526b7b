#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"

namespace engine {

template <class T>
class FieldBuilder;
class UiRect;

enum class UiListLayout {
    Vertical,    // one child under the other, each keeping its height; width 0 or less fills the row
    Horizontal,  // side by side, each keeping its width; height 0 or less fills the column
    Grid,        // cells of cellSize, row by row
};

// A list root: places its active children (those with a UiRect) in child order, overwriting
// their anchors, pivot and offset. Destroyed and inactive children take no place.
class UiList : public ComponentOf<UiList> {
public:
    UiListLayout layout = UiListLayout::Vertical;
    Vec2 spacing{16.0f, 16.0f};  // between children, canvas units
    Vec4 padding{0.0f};          // left, top, right, bottom
    Vec2 cellSize{200.0f, 200.0f};
    int columns = 0;          // grid columns; 0: as many as fit the width
    bool centerCross = true;  // centre children across the list's direction (grid: the rows)
    bool fitContent = false;  // grow or shrink the list's own size along its direction to its content

    // Places the children inside a list rectangle of that size (canvas units); with
    // fitContent, returns the list's new size, else the given one.
    Vec2 Arrange(Vec2 listSize);
    // Where items of these sizes (a size of 0 or less across a row or column fills it) would go
    // in a list rectangle of that size: boxes from its top left, in item order. The size the list
    // would fit to goes into fitted (along the list's direction; the given one across it).
    std::vector<UiBox> Place(Vec2 listSize, const std::vector<Vec2>& sizes, Vec2* fitted = nullptr) const;

    static void DeclareFields(FieldBuilder<UiList>& fields);
};

}  // namespace engine
