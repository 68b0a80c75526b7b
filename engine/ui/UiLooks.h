#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// A rounded panel sprite that content names ("sprite": "UiButton"): a fill inside a border
// line, sliced at its corners so it stretches to any rectangle. Sizes in the sprite's pixels,
// colours 0..1 (an image's colour tints it further).
struct PanelLook {
    std::string name;
    int width = 96;
    int height = 96;
    float corner = 28.0f;  // the corners' radius, at most half the width and the height
    Vec4 fill{1.0f};
    Vec4 border{1.0f};
    float borderWidth = 4.0f;
};

// The ring that shows the keyboard focus around a button, in canvas units: a line `gap` outside
// the button's edge, `line` wide, with the corners of the UI's buttons, and a glow `glow` beyond
// it that fades from glowAlpha.
struct FocusLook {
    Vec4 color{1.0f, 0.84f, 0.36f, 1.0f};
    float corner = 28.0f;  // the looks file gives it the "UiButton" panel's unless it says otherwise
    float gap = 7.0f;
    float line = 7.0f;
    float glow = 24.0f;
    float glowAlpha = 0.55f;
};

// The UI's looks that are not any one element's: what content reads from its looks file
// (assets/ui/looks.json, read by the game at start-up). The UI components take their defaults
// from the current looks when they are made, so a component that sets its own colour in content
// still wins. The values here are the built-in ones, for a program that reads no looks file.
struct UiLooks {
    std::vector<PanelLook> panels;
    FocusLook focus;
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};   // UiButton::pressedTint
    Vec4 disabledTint{0.55f, 0.55f, 0.55f, 1.0f};  // UiButton::disabledTint
    Vec4 textOutline{0.04f, 0.06f, 0.12f, 0.9f};   // UiText::outlineColor
    Vec4 stickRing{1.0f, 1.0f, 1.0f, 0.35f};       // OnScreenStick::ringColor
    Vec4 stickKnob{1.0f, 1.0f, 1.0f, 0.7f};        // OnScreenStick::knobColor
    Vec4 stickEdge{0.04f, 0.06f, 0.12f, 0.3f};     // OnScreenStick::edgeColor
    float stickRingWidth = 0.15625f;               // the stick's ring line, a fraction of its radius
    float stickKnobSize = 0.45f;                   // the knob's radius, a fraction of the stick's

    // The looks in use (the built-in ones until Use).
    static const UiLooks& Current();
    // Makes looks the current ones and adds its panels to the SpriteLibrary. Call it at start-up,
    // before content is loaded and before the first frame: components made earlier keep the old
    // defaults, and the focus ring's and the stick's sprites are drawn once, at their first use.
    static void Use(UiLooks looks);
};

}  // namespace engine
