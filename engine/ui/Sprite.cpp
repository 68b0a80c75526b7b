/*
 * Makes UI images in code and keeps them by name. A sprite is given either finished pixels,
 * checked at once, or a painter that Pixels() runs on the first request; both routes end in the
 * same size check. The shape factories measure a signed distance at each pixel centre, turn it
 * into coverage and write straight-alpha bytes. The library is one process-wide map behind one
 * mutex, shared by its two public calls.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// The clamp keeps the product within 0..255, so the narrowing cast cannot wrap; rounding goes to
// the nearest value, so 0.5 becomes 127.5 and then 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Put(std::vector<std::uint8_t>& rgba, int width, int x, int y, Vec4 color) {
    // Both factors are widened before multiplying, so a large image does not overflow int. With
    // width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. x and y must lie inside the
    // image.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    rgba[at] = Byte(color.r);
    rgba[at + 1] = Byte(color.g);
    rgba[at + 2] = Byte(color.b);
    rgba[at + 3] = Byte(color.a);
}

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel of smoothing.
float Coverage(float distance) {
    // The ramp is centred on the edge: -0.5 and below give 1, 0 gives 0.5, 0.5 and above give 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Colour `over` with coverage drawn on `under`, straight alpha.
Vec4 Over(Vec4 under, Vec4 over, float coverage) {
    const float a = over.a * coverage;
    const float outA = a + under.a * (1.0f - a);
    // With both layers fully transparent there is no colour to recover, and the division below
    // would be by zero.
    if (outA <= 0.0f) return Vec4(0.0f);
    // Each colour is weighted by its alpha, then divided by the total to get back to straight
    // alpha. Half-opaque white fully covering opaque black gives a = 0.5, outA = 1 and a mid grey.
    const Vec3 rgb = (Vec3(over) * a + Vec3(under) * under.a * (1.0f - a)) / outA;
    return Vec4(rgb, outA);
}

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba, Vec4 border)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), border_(border) {
    // Uses up the flag with an empty call, so that Pixels() goes straight to rgba_. Otherwise it
    // would call paint_, which is empty in a sprite made this way.
    std::call_once(painted_, [] {});
    CheckSize();
}

Sprite::Sprite(std::string name, int width, int height, Painter paint, Vec4 border)
    : name_(std::move(name)), width_(width), height_(height), paint_(std::move(paint)), border_(border) {
    if (width <= 0 || height <= 0 || !paint_) {
        // The message reads name_, because the name parameter has already been moved from.
        throw std::invalid_argument("sprite " + name_ + ": no size or nothing to paint it with");
    }
}

void Sprite::CheckSize() const {
    // The sign tests come first, so a negative size never reaches the conversion to size_t.
    if (width_ <= 0 || height_ <= 0 ||
        rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        throw std::invalid_argument("sprite " + name_ + ": pixels do not match " + std::to_string(width_) +
                                    " x " + std::to_string(height_));
    }
}

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    // A painter that throws leaves the flag unset, and the next call tries again.
    std::call_once(painted_, [this] {
        // Other threads asking for the pixels meanwhile wait in call_once until this finishes.
        // After that nothing writes rgba_ again, so the returned reference holds as long as the
        // sprite does.
        rgba_ = paint_();
        CheckSize();
        // Dropped last: if the size check throws, the painter is still there for the next try.
        paint_ = nullptr;
    });
    return rgba_;
}

std::shared_ptr<const Sprite> Sprite::Solid(std::string name, int width, int height, Vec4 color) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) Put(rgba, width, x, y, color);
    }
    return std::make_shared<const Sprite>(std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<const Sprite> Sprite::RoundedPanel(std::string name, int width, int height, float radius,
                                                   Vec4 fill, Vec4 line, float lineWidth) {
    // The corner arc plus the line, rounded up to whole pixels, must stay out of the stretched
    // middle: radius 8 with lineWidth 1.5 gives 10 on all four sides.
    const float slice = std::ceil(radius + lineWidth);
    // Captures by value, because the painter runs after this function has returned.
    auto paint = [=] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                       4);
        const Vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Signed distance to a rounded box centred in the sprite.
                const Vec2 p =
                    glm::abs(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half) -
                    (half - radius);
                // The first term measures beyond the inner box that joins the arc centres, the
                // second within it. For a 32 x 32 panel of radius 8, pixel (31, 15) has p = (7.5,
                // -7.5), so outside = 7.5 + 0 - 8 = -0.5.
                const float outside =
                    glm::length(glm::max(p, Vec2(0.0f))) + std::min(std::max(p.x, p.y), 0.0f) - radius;
                Vec4 color = Over(Vec4(0.0f), fill, Coverage(outside + lineWidth));
                if (lineWidth > 0.0f) {
                    // The border line: inside the shape, within lineWidth of its edge.
                    const float band = std::max(outside, -(outside + lineWidth));
                    // band is negative only within the line. With lineWidth 2, outside = -1 gives
                    // band -1 and full coverage, while outside = -4 gives band 2 and none.
                    color = Over(color, line, Coverage(band) * Coverage(outside));
                } else {
                    color.a *= Coverage(outside);
                }
                Put(rgba, width, x, y, color);
            }
        }
        return rgba;
    };
    return std::make_shared<const Sprite>(std::move(name), width, height, Painter(paint), Vec4(slice));
}

std::shared_ptr<const Sprite> Sprite::Circle(std::string name, int diameter, Vec4 color, float lineWidth) {
    auto paint = [=] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(diameter) *
                                       static_cast<std::size_t>(diameter) * 4);
        const float r = static_cast<float>(diameter) * 0.5f;
        for (int y = 0; y < diameter; ++y) {
            for (int x = 0; x < diameter; ++x) {
                // The edge sits half a pixel inside the image, so the smoothing ramp ends at its
                // border instead of being cut off: diameter 8 fades from radius 3 to 4.
                const float d =
                    glm::length(Vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r)) -
                    (r - 0.5f);
                float coverage = Coverage(d);
                // Adding lineWidth moves the edge inwards, and the minus sign turns the disc
                // inside it into a hole; the minimum keeps what lies in both shapes.
                if (lineWidth > 0.0f) coverage = std::min(coverage, Coverage(-(d + lineWidth)));
                Put(rgba, diameter, x, y, Vec4(Vec3(color), color.a * coverage));
            }
        }
        return rgba;
    };
    return std::make_shared<const Sprite>(std::move(name), diameter, diameter, Painter(paint));
}

std::mutex& SpriteLibrary::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& SpriteLibrary::Sprites() {
    // Built on first use, so sprites can be added during static initialisation. std::less<> lets
    // Find look up a string_view without making a string.
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    return sprites;
}

void SpriteLibrary::Add(std::shared_ptr<const Sprite> sprite) {
    std::lock_guard lock(Mutex());
    // std::move is only a cast here: the pointer changes hands inside the assignment, after Name()
    // has picked the slot. sprite must not be null. A repeated name replaces the entry, while
    // earlier holders keep the old sprite.
    Sprites()[sprite->Name()] = std::move(sprite);
}

std::shared_ptr<const Sprite> SpriteLibrary::Find(std::string_view name) {
    std::lock_guard lock(Mutex());
    auto found = Sprites().find(name);
    return found == Sprites().end() ? nullptr : found->second;
}

}  // namespace engine
