#pragma once

#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"

namespace engine {

class UiDrawList;

// Draws the keyboard focus around a button: a solid line a little outside its edge, with the
// rounded corners of the UI's buttons, and a soft glow beyond it, tinted by color; its shape is
// the looks' (UiLooks::focus, read at the first call). Sizes are in
// canvas units (scale: screen pixels per canvas unit), so the ring grows and shrinks with the
// canvas. buttonRect is in screen pixels.
void AppendFocusHighlight(UiDrawList& list, const UiBox& buttonRect, float scale, Vec4 color);

}  // namespace engine
