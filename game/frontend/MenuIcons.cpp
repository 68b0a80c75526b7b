#include "game/frontend/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Sprite.h"

namespace game {
namespace {

// Signed distance to a shape, in icon units ([-1, 1] across, y up): negative inside.
using Distance = std::function<float(engine::Vec2)>;

constexpr int kPixels = 128;
constexpr float kEdge = 0.09f;  // the black edge's width, icon units

// Distance to a line with round ends. Clamping t to 0..1 keeps the nearest point between a and b;
// the two must differ, or the division is by zero.
float Segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float radius) {
    const engine::Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - radius;
}

// The box is shrunk by corner and the distance reduced by the same amount, which rounds the
// corners. Outside, the length term counts; inside, the min term does: the centre of Lock's body
// gives -0.33 - 0.12 = -0.45.
float Box(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half, float corner) {
    const engine::Vec2 q = glm::abs(p - centre) - half + corner;
    return glm::length(glm::max(q, engine::Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float Lock(engine::Vec2 p) {
    const float body = Box(p, {0.0f, -0.3f}, {0.62f, 0.45f}, 0.12f);
    // The shackle: the upper half of a ring, with straight legs down into the body.
    const engine::Vec2 c{0.0f, 0.25f};
    // A band from radius 0.28 to 0.48. The legs use the same 0.38 and 0.1, so they meet it without
    // a step.
    const float ring = std::abs(glm::length(p - c) - 0.38f) - 0.1f;
    const float shackle = p.y >= c.y ? ring
                                     : std::min(Segment(p, {-0.38f, c.y}, {-0.38f, -0.1f}, 0.1f),
                                                Segment(p, {0.38f, c.y}, {0.38f, -0.1f}, 0.1f));
    return std::min(body, shackle);
}

float Check(engine::Vec2 p) {
    return std::min(Segment(p, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.15f),
                    Segment(p, {-0.2f, -0.45f}, {0.65f, 0.55f}, 0.15f));
}

float Share(engine::Vec2 p) {
    // Three dots joined by two lines.
    const engine::Vec2 a{0.5f, 0.55f}, b{-0.5f, 0.0f}, c{0.5f, -0.55f};
    const float dots = std::min({glm::length(p - a), glm::length(p - b), glm::length(p - c)}) - 0.22f;
    return std::min(dots, std::min(Segment(p, a, b, 0.07f), Segment(p, b, c, 0.07f)));
}

float Star(engine::Vec2 p) {
    // A five-pointed star as the distance to its outline, signed by an angular test.
    const float angle = std::atan2(p.x, p.y);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    // fmod keeps the sign of its argument and atan2 can be negative, so a sector is added and
    // reduced again. The angle ends within half a sector of zero, and the abs below folds the
    // mirrored half, leaving one edge to measure.
    const float a = std::fmod(std::fmod(angle, sector) + sector, sector) - sector / 2.0f;
    const float r = glm::length(p);
    const engine::Vec2 q{std::abs(std::sin(a)) * r, std::cos(a) * r};
    // Outer point (0, 0.92), inner corner at 0.4 of the radius, half a sector away.
    const engine::Vec2 tip{0.0f, 0.92f};
    const engine::Vec2 inner{std::sin(sector / 2.0f) * 0.4f, std::cos(sector / 2.0f) * 0.4f};
    const float edge = Segment(q, tip, inner, 0.0f);
    const engine::Vec2 along = inner - tip;
    // The cross product tells the side of the edge: at the centre it is about 0.235 * -0.92 =
    // -0.22, so the centre counts as inside.
    const float side = along.x * (q.y - tip.y) - along.y * (q.x - tip.x);
    return side > 0.0f ? edge : -edge;
}

float More(engine::Vec2 p) {
    // Four rounded tiles.
    float d = 1e9f;
    for (const float x : {-0.42f, 0.42f}) {
        for (const float y : {-0.42f, 0.42f}) d = std::min(d, Box(p, {x, y}, {0.32f, 0.32f}, 0.1f));
    }
    return d;
}

// The more-games list's pictures, one per game, apart from the battle's own icons.
float Lantern(engine::Vec2 p) {
    const float body = Box(p, {0.0f, -0.1f}, {0.5f, 0.46f}, 0.2f);
    const float cap = Box(p, {0.0f, 0.44f}, {0.34f, 0.1f}, 0.04f);
    const float base = Box(p, {0.0f, -0.66f}, {0.4f, 0.1f}, 0.04f);
    // Its window, open to what lies behind the icon.
    const float window = Box(p, {0.0f, -0.1f}, {0.2f, 0.26f}, 0.08f);
    // The handle: the upper half of a ring over the cap.
    const engine::Vec2 c{0.0f, 0.56f};
    const float handle = p.y >= c.y ? std::abs(glm::length(p - c) - 0.22f) - 0.06f : 1e9f;
    return std::max(std::min({body, cap, base, handle}), -window);
}

float Anvil(engine::Vec2 p) {
    const float face = Box(p, {0.12f, 0.32f}, {0.62f, 0.14f}, 0.04f);
    const float horn = Segment(p, {-0.45f, 0.34f}, {-0.92f, 0.42f}, 0.1f);
    const float waist = Box(p, {0.12f, -0.06f}, {0.22f, 0.26f}, 0.03f);
    const float foot = Box(p, {0.12f, -0.48f}, {0.5f, 0.12f}, 0.05f);
    return std::min({face, horn, waist, foot});
}

float Kite(engine::Vec2 p) {
    // A diamond, long below its cross bar, and a tail with two bows.
    const engine::Vec2 q{std::abs(p.x), p.y - 0.3f};
    const float below = q.y < 0.0f ? 1.0f : 0.0f;
    const engine::Vec2 half{0.62f, below > 0.0f ? 0.72f : 0.6f};
    const float diamond = (q.x / half.x + std::abs(q.y) / half.y - 1.0f) * std::min(half.x, half.y) * 0.7f;
    const float tail = std::min(Segment(p, {0.0f, -0.42f}, {0.22f, -0.68f}, 0.05f),
                                Segment(p, {0.22f, -0.68f}, {-0.02f, -0.95f}, 0.05f));
    const float bows = std::min(Segment(p, {0.06f, -0.56f}, {0.4f, -0.5f}, 0.08f),
                                Segment(p, {0.12f, -0.82f}, {-0.24f, -0.78f}, 0.08f));
    return std::min({diamond, tail, bows});
}

// Painted at its first draw (engine::Sprite's painter).
std::shared_ptr<const engine::Sprite> EdgedIcon(const char* name, const Distance& distance) {
    return std::make_shared<const engine::Sprite>(name, kPixels, kPixels, [distance] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPixels * kPixels) * 4);
        const float pixel = 2.0f / kPixels;
        for (int y = 0; y < kPixels; ++y) {
            for (int x = 0; x < kPixels; ++x) {
                const engine::Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                                     1.0f - (static_cast<float>(y) + 0.5f) * pixel};
                const float d = distance(p / 0.86f) * 0.86f;
                const float cover = std::clamp(0.5f - (d - kEdge) / pixel, 0.0f, 1.0f);
                const float white = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
                const auto at = static_cast<std::size_t>(y * kPixels + x) * 4;
                rgba[at] = rgba[at + 1] = rgba[at + 2] =
                    static_cast<std::uint8_t>(std::lround(255.0f * white));
                rgba[at + 3] = static_cast<std::uint8_t>(std::lround(255.0f * cover));
            }
        }
        return rgba;
    });
}

}  // namespace

void AddMenuIcons() {
    if (engine::SpriteLibrary::Find("IconLock") != nullptr) return;
    engine::SpriteLibrary::Add(EdgedIcon("IconLock", Lock));
    engine::SpriteLibrary::Add(EdgedIcon("IconCheck", Check));
    engine::SpriteLibrary::Add(EdgedIcon("IconShare", Share));
    engine::SpriteLibrary::Add(EdgedIcon("IconStar", Star));
    engine::SpriteLibrary::Add(EdgedIcon("IconMore", More));
    engine::SpriteLibrary::Add(EdgedIcon("IconLantern", Lantern));
    engine::SpriteLibrary::Add(EdgedIcon("IconAnvil", Anvil));
    engine::SpriteLibrary::Add(EdgedIcon("IconKite", Kite));
}

}  // namespace game
