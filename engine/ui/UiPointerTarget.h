#pragma once

#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"

namespace engine {

// A UI component that takes pointers (mouse or fingers). The UI system sends a pointer's
// down to the target under it, then every drag and the release to that same target, even when
// the pointer has left it. Points are in canvas units.
class UiPointerTarget {
public:
    virtual ~UiPointerTarget() = default;
    virtual void OnPointerDown(int pointerId, Vec2 point) {}
    virtual void OnPointerDrag(int pointerId, Vec2 point) {}
    // inside: the release was over this target.
    virtual void OnPointerUp(int pointerId, Vec2 point, bool inside) {}
    // The area that takes pointers, given the object's rectangle and the size of one dp in
    // canvas units. Default: the rectangle.
    virtual UiBox HitArea(const UiBox& rect, float dpInUnits) const { return rect; }
};

}  // namespace engine
