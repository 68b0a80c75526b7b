#pragma once

#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"

namespace engine {

class UiDrawList;
class World;

// The UI's only contact with the renderer: its 2D layer (Draw2D) and textures. Built without
// the render module, both do nothing, so layout and hit-testing never need a graphics context.
class UiRenderBridge {
public:
    // The screen size and safe area in pixels, when a renderer runs; false otherwise.
    static bool QueryScreen(World& world, Vec2& size, UiBox& safeArea);
    // A pointer position given as a fraction of the window (as the input system reports it)
    // in pixels of the game's view, which the window may letterbox. Without a window the
    // fraction is of the screen.
    static Vec2 PointerToScreen(World& world, Vec2 fraction, Vec2 screenSize);
    // Draws the list, sprites becoming textures on first use.
    static void Submit(World& world, const UiDrawList& list);
};

}  // namespace engine
