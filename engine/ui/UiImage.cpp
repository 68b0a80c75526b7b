/*
 * Turns an image component into triangles in a draw list, according to its image type. Simple
 * images become one quad, sliced ones a 9-slice, and filled ones show only the share given by
 * fillAmount, as a cut rectangle or a fan around the centre. A sliced sprite in a straight fill is
 * drawn whole under a temporary clip, which is put back afterwards.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

template <>
struct UiEnumNames<ImageType> {
    // The order must follow the enum's values, since the codec casts the index found here to the
    // enum and indexes with the value when writing.
    static constexpr std::array<std::string_view, 3> kNames{"Simple", "Sliced", "Filled"};
};
template <>
struct UiEnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 3> kNames{"Horizontal", "Vertical", "Radial360"};
};

namespace {

constexpr float kTau = 2.0f * kPi;

// Maps a point of the rectangle to its texture coordinate.
Vec2 UvAt(const UiBox& rect, Vec2 point) {
    // Needs a rectangle with non-zero size, which AppendTo ensures before it draws anything.
    return (point - rect.min) / rect.size;
}

// The point where a ray from the centre at `angle` (radians clockwise from up) leaves the rectangle.
Vec2 EdgePoint(const UiBox& rect, float angle) {
    const Vec2 centre = rect.Center();
    const Vec2 half = rect.size * 0.5f;
    // y grows downwards, so angle 0 gives (0, -1), up, and a quarter turn gives (1, 0), right.
    const Vec2 direction(std::sin(angle), -std::cos(angle));
    float t = std::numeric_limits<float>::max();
    // The ray leaves through whichever side it meets first, hence the minimum. An axis it barely
    // moves along is skipped to avoid dividing by almost zero; straight up in a 100 x 40
    // rectangle, only y counts and t = 20.
    if (std::abs(direction.x) > 1e-6f) t = std::min(t, half.x / std::abs(direction.x));
    if (std::abs(direction.y) > 1e-6f) t = std::min(t, half.y / std::abs(direction.y));
    return centre + direction * t;
}

void Radial(UiDrawList& list, const std::shared_ptr<const Sprite>& sprite, const UiBox& rect, float amount,
            int origin, bool clockwise, Vec4 color) {
    if (amount <= 0.0f) return;
    // Counts quarter turns clockwise from up. The double modulo brings negative values into 0..3
    // too: -1 becomes 3, which is left.
    const float start = static_cast<float>(((origin % 4) + 4) % 4) * (kPi * 0.5f);
    const float sweep = amount * kTau;
    // Between consecutive break angles the edge is one straight segment, so a fan is exact.
    std::vector<float> breaks{0.0f};
    const Vec2 half = rect.size * 0.5f;
    for (const Vec2 corner :
         {Vec2(half.x, -half.y), Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(-half.x, -half.y)}) {
        const float a = std::atan2(corner.x, -corner.y);  // clockwise from up
        // The corner's angle as travelled from start in the fill direction. Adding two turns keeps
        // fmod's input positive: clockwise from 0 in a square, the bottom left corner's -135
        // degrees becomes 225.
        const float relative = std::fmod((clockwise ? a - start : start - a) + 2.0f * kTau, kTau);
        // The ends of the sweep are in the list already, so the strict comparisons avoid empty
        // slices. Half a turn from the top of a square passes two corners and gives three
        // triangles.
        if (relative > 0.0f && relative < sweep) breaks.push_back(relative);
    }
    breaks.push_back(sweep);
    // Corners were visited from the top right, not from start, so the angles must be sorted before
    // neighbours are paired.
    std::sort(breaks.begin(), breaks.end());
    const Vec2 centre = rect.Center();
    const UiVertex middle{centre, UvAt(rect, centre), color};
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const float a0 = clockwise ? start + breaks[i] : start - breaks[i];
        const float a1 = clockwise ? start + breaks[i + 1] : start - breaks[i + 1];
        const Vec2 p0 = EdgePoint(rect, a0);
        const Vec2 p1 = EdgePoint(rect, a1);
        list.AddTriangle(sprite, middle, {p0, UvAt(rect, p0), color}, {p1, UvAt(rect, p1), color});
    }
}

}  // namespace

void UiImage::AppendTo(UiDrawList& list, const UiBox& rect, float scale, Vec4 tint) const {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    const Vec4 c = color * tint;
    if (c.a <= 0.0f) return;
    const UiBox full{{0.0f, 0.0f}, {1.0f, 1.0f}};
    switch (imageType) {
        case ImageType::Simple:
            list.AddQuad(sprite, rect, full, c);
            return;
        case ImageType::Sliced:
            // AddSliced reads the sprite's size and border, so an image without a sprite has to go
            // through AddQuad.
            if (sprite == nullptr || sprite->Border() == Vec4(0.0f)) {
                list.AddQuad(sprite, rect, full, c);
            } else {
                list.AddSliced(sprite, rect, scale, c);
            }
            return;
        case ImageType::Filled: {
            const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
            if (fillMethod == FillMethod::Radial360) {
                // A complete turn is just the rectangle, so two triangles replace the fan.
                if (amount >= 1.0f) {
                    list.AddQuad(sprite, rect, full, c);
                } else {
                    Radial(list, sprite, rect, amount, fillOrigin, fillClockwise, c);
                }
                return;
            }
            UiBox part = rect;
            UiBox uv = full;
            const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            part.size[axis] = rect.size[axis] * amount;
            uv.size[axis] = amount;
            // Horizontal origin 0 and vertical origin 1 grow from the min side (left, top).
            const bool fromMin = (axis == 0) == (fillOrigin == 0);
            if (!fromMin) {
                // Anchors the part at the far side, with the texture following: width 200 at
                // amount 0.25 gives a part 50 wide starting at 150, with uv from 0.75 to 1.
                part.min[axis] = rect.Max()[axis] - part.size[axis];
                uv.min[axis] = 1.0f - amount;
            }
            if (sprite != nullptr && sprite->Border() != Vec4(0.0f)) {
                // A sliced sprite keeps its corners: drawn whole and cut to the filled part, not
                // squeezed into it (a bar's rounded end stays round at any amount).
                const std::optional<UiBox> outer = list.Clip();
                // Intersected with the clip already set, so a bar inside a clipped area does not
                // show beyond it.
                list.SetClip(outer ? IntersectionOf(*outer, part) : part);
                list.AddSliced(sprite, rect, scale, c);
                // Put back for whatever is added to the list next.
                list.SetClip(outer);
            } else {
                list.AddQuad(sprite, part, uv, c);
            }
            return;
        }
    }
}

void UiImage::DeclareFields(FieldBuilder<UiImage>& fields) {
    // The two enum fields are read and written by the names in UiEnumNames, so those
    // specialisations must stay above this function.
    fields.Add("sprite", &UiImage::sprite)
        .Add("color", &UiImage::color)
        .Add("imageType", &UiImage::imageType)
        .Add("fillMethod", &UiImage::fillMethod)
        .Add("fillOrigin", &UiImage::fillOrigin)
        .Add("fillAmount", &UiImage::fillAmount)
        .Add("fillClockwise", &UiImage::fillClockwise)
        .Add("raycastTarget", &UiImage::raycastTarget);
}

}  // namespace engine
