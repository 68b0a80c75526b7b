#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiBox.h"

namespace engine {

template <class T>
class FieldBuilder;
class UiDrawList;

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // 9-slice: corners keep their size, edges and middle stretch
    Filled,  // a part of the rectangle, by fillMethod and fillAmount
};

enum class FillMethod {
    Horizontal,  // origin 0 grows from the left, 1 from the right
    Vertical,    // origin 0 grows from the bottom, 1 from the top
    Radial360,   // a sweep about the centre starting at origin 0 top, 1 right, 2 bottom, 3 left
};

// A rectangle of colour or a sprite tinted by a colour (with alpha). Without a sprite it is
// plain colour. Takes pointers (blocks what is under it) while raycastTarget is set.
class UiImage : public ComponentOf<UiImage> {
public:
    std::shared_ptr<const Sprite> sprite;
    Vec4 color{1.0f};
    ImageType imageType = ImageType::Simple;  // "imageType" in content: "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0..1; values outside are clamped
    bool fillClockwise = true;
    bool raycastTarget = true;

    // Adds the image's triangles for a rectangle in screen pixels; scale is screen pixels per
    // canvas unit (sliced borders keep their size in canvas units). tint multiplies color.
    void AppendTo(UiDrawList& list, const UiBox& screenRect, float scale, Vec4 tint = Vec4(1.0f)) const;

    static void DeclareFields(FieldBuilder<UiImage>& fields);
};

}  // namespace engine
