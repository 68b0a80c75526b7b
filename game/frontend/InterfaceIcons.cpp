#include "game/frontend/InterfaceIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Sprite.h"

namespace game {
namespace {

using Shape = std::function<bool(engine::Vec2)>;  // inside, for a point in [-1, 1]^2 with y up

constexpr int kIconPixels = 128;
constexpr int kSamples = 4;            // per pixel side, for smooth edges
constexpr float kOutlineScale = 0.8f;  // the white shape is the outline shape shrunk to this

// A point of the icon's square in shape space: pixel corners at whole numbers, y up.
engine::Vec2 IconPoint(float x, float y) {
    return {x / kIconPixels * 2.0f - 1.0f, 1.0f - y / kIconPixels * 2.0f};
}

// The index of corner (x, y) among the pixel corners, a row and a column more than the pixels.
std::size_t At(int x, int y) {
    return static_cast<std::size_t>(y) * (kIconPixels + 1) + static_cast<std::size_t>(x);
}

// How much of pixel (x, y) lies inside shape, scaled by scale; corners holds shape at the
// pixel corners. A pixel whose four corners agree is wholly in or out (the icons have no
// feature thinner than a pixel), so only the pixels along an edge are supersampled: that keeps
// the start-up cost of the icons to a few milliseconds.
float Coverage(const Shape& shape, float scale, const std::vector<char>& corners, int x, int y) {
    const char first = corners[At(x, y)];
    if (first == corners[At(x + 1, y)] && first == corners[At(x, y + 1)] &&
        first == corners[At(x + 1, y + 1)]) {
        return first != 0 ? 1.0f : 0.0f;
    }
    float inside = 0.0f;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            const engine::Vec2 p =
                IconPoint(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                          static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
            inside += shape(p / scale) ? 1.0f : 0.0f;
        }
    }
    return inside / (kSamples * kSamples);
}

std::vector<char> CornersInside(const Shape& shape, float scale) {
    const int stride = kIconPixels + 1;
    std::vector<char> corners(static_cast<std::size_t>(stride * stride));
    for (int y = 0; y < stride; ++y) {
        for (int x = 0; x < stride; ++x) {
            corners[At(x, y)] =
                shape(IconPoint(static_cast<float>(x), static_cast<float>(y)) / scale) ? 1 : 0;
        }
    }
    return corners;
}

// How bright the white of an icon is at a point (1 white, 0 black), for the detail inside a shape.
using Shade = std::function<float(engine::Vec2)>;

// The shape in white, ringed by the same shape slightly larger in black; shade darkens parts of
// the white, so that a detail stays visible whatever colour tints the icon.
std::vector<std::uint8_t> PaintOutlined(const Shape& inside, const Shade& shade) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kIconPixels * kIconPixels) * 4);
    const std::vector<char> outerCorners = CornersInside(inside, 1.0f);
    const std::vector<char> innerCorners = CornersInside(inside, kOutlineScale);
    for (int y = 0; y < kIconPixels; ++y) {
        for (int x = 0; x < kIconPixels; ++x) {
            const float outer = Coverage(inside, 1.0f, outerCorners, x, y);
            const float inner = std::min(Coverage(inside, kOutlineScale, innerCorners, x, y), outer);
            const auto at = static_cast<std::size_t>(y * kIconPixels + x) * 4;
            const float bright =
                shade ? shade(IconPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) : 1.0f;
            const auto white =
                static_cast<std::uint8_t>(std::lround(outer > 0.0f ? 255.0f * bright * inner / outer : 0.0f));
            rgba[at] = rgba[at + 1] = rgba[at + 2] = white;
            rgba[at + 3] = static_cast<std::uint8_t>(std::lround(255.0f * outer));
        }
    }
    return rgba;
}

// Painted at its first draw (engine::Sprite's painter).
std::shared_ptr<const engine::Sprite> OutlinedIcon(const char* name, const Shape& inside,
                                                   const Shade& shade = {}) {
    return std::make_shared<const engine::Sprite>(name, kIconPixels, kIconPixels,
                                                  [inside, shade] { return PaintOutlined(inside, shade); });
}

bool Heart(engine::Vec2 p) {
    const float x = p.x * 1.25f;
    const float y = p.y * 1.25f + 0.2f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

bool InPolygon(engine::Vec2 p, const engine::Vec2* points, std::size_t count);

bool Coin(engine::Vec2 p) {
    return glm::length(p) <= 0.92f;
}

// A raised rim inside the face, so that a coin on a gold button reads as a coin, not a ring.
float CoinRim(engine::Vec2 p) {
    const float r = glm::length(p);
    return r >= 0.44f && r <= 0.56f ? 0.55f : 1.0f;
}

bool InSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float radius) {
    const engine::Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) <= radius;
}

bool InBox(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half) {
    return std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y;
}

// The ground slam: a hammer head down on the ground, with the strike's sparks at its sides.
bool Slam(engine::Vec2 p) {
    if (InBox(p, {0.0f, -0.08f}, {0.5f, 0.24f})) return true;          // head
    if (InSegment(p, {0.0f, 0.1f}, {0.0f, 0.92f}, 0.1f)) return true;  // handle
    if (InBox(p, {0.0f, -0.7f}, {0.95f, 0.09f})) return true;          // ground
    return InSegment(p, {0.62f, -0.42f}, {0.9f, -0.12f}, 0.07f) ||     // sparks
           InSegment(p, {-0.62f, -0.42f}, {-0.9f, -0.12f}, 0.07f);
}

// The throw: a hammer flying off along a curved trail that ends in an arrow head.
bool Throw(engine::Vec2 p) {
    if (InBox(p, {0.42f, 0.5f}, {0.3f, 0.2f})) return true;                // head
    if (InSegment(p, {0.42f, 0.4f}, {0.42f, -0.05f}, 0.08f)) return true;  // handle
    // A quarter ring from the lower left up towards the hammer.
    const engine::Vec2 centre{0.3f, -0.2f};
    const float r = glm::length(p - centre);
    if (r >= 0.62f && r <= 0.78f && p.x <= centre.x && p.y <= centre.y + 0.45f && p.y >= centre.y - 0.72f)
        return true;
    static constexpr std::array<engine::Vec2, 3> kHead{{{-0.62f, 0.18f}, {-0.18f, 0.2f}, {-0.4f, 0.55f}}};
    return InPolygon(p, kHead.data(), kHead.size());
}

bool InPolygon(engine::Vec2 p, const engine::Vec2* points, std::size_t count) {
    bool inside = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const engine::Vec2 a = points[i];
        const engine::Vec2 b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool Bolt(engine::Vec2 p) {
    static constexpr std::array<engine::Vec2, 7> kBolt{{{0.1f, 0.95f},
                                                        {0.6f, 0.95f},
                                                        {0.2f, 0.2f},
                                                        {0.55f, 0.2f},
                                                        {-0.3f, -0.95f},
                                                        {-0.05f, -0.1f},
                                                        {-0.45f, -0.1f}}};
    return InPolygon(p, kBolt.data(), kBolt.size());
}

bool Cloud(engine::Vec2 p) {
    struct Puff {
        engine::Vec2 centre;
        float radius;
    };
    static constexpr std::array<Puff, 3> kPuffs{
        {{{-0.45f, -0.05f}, 0.38f}, {{0.05f, 0.2f}, 0.5f}, {{0.5f, -0.08f}, 0.35f}}};
    for (const Puff& puff : kPuffs) {
        if (glm::length(p - puff.centre) <= puff.radius) return true;
    }
    // A flat base under the puffs.
    return p.x >= -0.45f && p.x <= 0.5f && p.y >= -0.43f && p.y <= 0.0f;
}

bool Pause(engine::Vec2 p) {
    const bool rows = p.y >= -0.75f && p.y <= 0.75f;
    return rows && ((p.x >= -0.6f && p.x <= -0.15f) || (p.x >= 0.15f && p.x <= 0.6f));
}

// A ring open at the upper right, with an arrow head closing it.
bool Replay(engine::Vec2 p) {
    const float r = glm::length(p);
    const bool gap = p.x > 0.0f && p.y > 0.0f && p.y > p.x * 0.4f;
    if (r >= 0.45f && r <= 0.78f && !gap) return true;
    static constexpr std::array<engine::Vec2, 3> kHead{{{0.2f, 0.98f}, {0.2f, 0.25f}, {0.75f, 0.62f}}};
    return InPolygon(p, kHead.data(), kHead.size());
}

}  // namespace

void AddInterfaceIcons() {
    if (engine::SpriteLibrary::Find("IconHeart") != nullptr) return;
    engine::SpriteLibrary::Add(OutlinedIcon("IconHeart", Heart));
    engine::SpriteLibrary::Add(OutlinedIcon("IconCoin", Coin, CoinRim));
    engine::SpriteLibrary::Add(OutlinedIcon("IconLightning", Bolt));
    engine::SpriteLibrary::Add(OutlinedIcon("IconStorm", Cloud));
    engine::SpriteLibrary::Add(OutlinedIcon("IconPause", Pause));
    engine::SpriteLibrary::Add(OutlinedIcon("IconReplay", Replay));
    engine::SpriteLibrary::Add(OutlinedIcon("IconSlam", Slam));
    engine::SpriteLibrary::Add(OutlinedIcon("IconThrow", Throw));
}

}  // namespace game
