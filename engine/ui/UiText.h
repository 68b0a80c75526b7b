#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"
#include "engine/math/Vector.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiLooks.h"

namespace engine {

template <class T>
class FieldBuilder;
class UiDrawList;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text element: UTF-8 text in a font (by default the interface font, DejaVu Sans Bold), laid out in its
// rectangle. Lines break at '\n' and, with wrap, between words that would pass the right
// edge (a single word wider than the rectangle stays whole). Text that does not fit spills
// over the rectangle, aligned as asked. An outline (the look of text over the scene) is drawn
// beneath the glyphs when outlineWidth > 0. Does not take pointers unless raycastTarget.
class UiText : public ComponentOf<UiText> {
public:
    std::string text;
    std::string font;        // a TrueType file; empty: the interface font
    float fontSize = 36.0f;  // canvas units, the font's em size
    Vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    Vec4 outlineColor = UiLooks::Current().textOutline;
    float outlineWidth = 0.0f;  // canvas units
    // Drawn this much larger or smaller about the rectangle's centre, from the lines as rendered
    // at fontSize: an animated size costs no new rendering of glyphs (and no new font size).
    float drawScale = 1.0f;
    bool raycastTarget = false;

    struct Line {
        std::string text;
        Vec2 position;  // top left of the line, canvas units from the rectangle's top left
        float width;    // canvas units
    };
    // The lines for a rectangle of that size, in canvas units.
    std::vector<Line> Layout(Vec2 rectSize) const;
    float LineHeight() const;
    // The font size, in whole pixels, that a text of this size (canvas units or screen pixels)
    // opens: what a background load prepares ahead for it.
    static int PixelSize(float size);

    // Adds the text's glyph quads for a rectangle in screen pixels at scale pixels per unit.
    void AppendTo(UiDrawList& list, const UiBox& screenRect, float scale) const;

    static void DeclareFields(FieldBuilder<UiText>& fields);

private:
    // Rendered lines, kept while text, size and scale stay the same; a copy renders its own.
    struct Cache {
        std::string key;
        std::vector<std::shared_ptr<const Sprite>> glyphs;
        std::vector<std::shared_ptr<const Sprite>> outlines;
        int outlinePixels = 0;
    };
    mutable InstanceOnly<Cache> cache_;
};

}  // namespace engine
