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

// The shape in white, ringed by the same shape slightly larger in black.
std::shared_ptr<const engine::Sprite> OutlinedIcon(const char* name, const Shape& inside) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kIconPixels * kIconPixels) * 4);
    for (int y = 0; y < kIconPixels; ++y) {
        for (int x = 0; x < kIconPixels; ++x) {
            float outer = 0.0f;
            float inner = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const engine::Vec2 p{
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kIconPixels *
                                2.0f -
                            1.0f,
                        1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                   kIconPixels * 2.0f};
                    outer += inside(p) ? 1.0f : 0.0f;
                    inner += inside(p / kOutlineScale) ? 1.0f : 0.0f;
                }
            }
            const float n = kSamples * kSamples;
            outer /= n;
            inner = std::min(inner / n, outer);
            const auto at = static_cast<std::size_t>(y * kIconPixels + x) * 4;
            const auto white =
                static_cast<std::uint8_t>(std::lround(outer > 0.0f ? 255.0f * inner / outer : 0.0f));
            rgba[at] = rgba[at + 1] = rgba[at + 2] = white;
            rgba[at + 3] = static_cast<std::uint8_t>(std::lround(255.0f * outer));
        }
    }
    return std::make_shared<const engine::Sprite>(name, kIconPixels, kIconPixels, std::move(rgba));
}

bool Heart(engine::Vec2 p) {
    const float x = p.x * 1.25f;
    const float y = p.y * 1.25f + 0.2f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

bool Coin(engine::Vec2 p) {
    return glm::length(p) <= 0.92f;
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
    if (engine::SpriteLibrary::Find("UiPanel") != nullptr) return;
    engine::SpriteLibrary::Add(OutlinedIcon("IconHeart", Heart));
    engine::SpriteLibrary::Add(OutlinedIcon("IconCoin", Coin));
    engine::SpriteLibrary::Add(OutlinedIcon("IconLightning", Bolt));
    engine::SpriteLibrary::Add(OutlinedIcon("IconStorm", Cloud));
    engine::SpriteLibrary::Add(OutlinedIcon("IconPause", Pause));
    engine::SpriteLibrary::Add(OutlinedIcon("IconReplay", Replay));
    engine::SpriteLibrary::Add(engine::Sprite::RoundedPanel(
        "UiPanel", 96, 96, 28.0f, {0.5f, 0.5f, 0.5f, 0.9f}, {1.0f, 1.0f, 1.0f, 1.0f}, 4.0f));
    engine::SpriteLibrary::Add(engine::Sprite::RoundedPanel(
        "UiButton", 96, 96, 28.0f, {1.0f, 1.0f, 1.0f, 1.0f}, {0.7f, 0.7f, 0.7f, 1.0f}, 4.0f));
    // The primary button in its own amber, for a button whose look is swapped by sprite.
    engine::SpriteLibrary::Add(engine::Sprite::RoundedPanel(
        "UiButtonPrimary", 96, 96, 28.0f, {0.98f, 0.7f, 0.16f, 1.0f}, {0.72f, 0.48f, 0.08f, 1.0f}, 4.0f));
    // A button that takes no click: grey whatever the button's own tint.
    engine::SpriteLibrary::Add(engine::Sprite::RoundedPanel(
        "UiButtonOff", 96, 96, 28.0f, {0.42f, 0.43f, 0.46f, 1.0f}, {0.3f, 0.3f, 0.32f, 1.0f}, 4.0f));
}

}  // namespace game
