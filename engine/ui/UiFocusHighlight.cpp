/*
 * Paints a ring sprite once and draws it as a 9-slice around the focused button. The ring is white
 * with its shape held in alpha alone, so the vertex colour can tint it. RingSprite and
 * AppendFocusHighlight compute the same margin, and must keep doing so for the ring to line up
 * with the button.
 */
#include "engine/ui/UiFocusHighlight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLooks.h"

namespace engine {
namespace {

// A white ring, one pixel per canvas unit, sliced so that its corners keep their size while the
// sides stretch to any button; shaped by the looks' focus (FocusLook).
std::shared_ptr<const Sprite> RingSprite(const FocusLook& look) {
    const float margin = look.gap + look.line + look.glow;
    const int border = static_cast<int>(std::ceil(margin + look.corner));
    // Two pixels are left between the borders as the part that stretches. A margin of 10 and a
    // corner of 8 give border 18 and size 38.
    const int size = 2 * border + 2;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
    const float half = static_cast<float>(size) * 0.5f;
    const float inner = half - margin;  // the button's half size inside the sprite
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the button's rounded edge, growing outwards.
            const Vec2 p = glm::abs(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half) -
                           Vec2(inner - look.corner);
            const float d =
                glm::length(glm::max(p, Vec2(0.0f))) + std::min(std::max(p.x, p.y), 0.0f) - look.corner;
            // The product of a rising and a falling ramp: full between gap and gap + line, with
            // one pixel of smoothing at either end.
            const float line = std::clamp(d - look.gap + 0.5f, 0.0f, 1.0f) *
                               std::clamp(look.gap + look.line - d + 0.5f, 0.0f, 1.0f);
            const float t =
                look.glow > 0.0f ? std::clamp((d - look.gap - look.line) / look.glow, 0.0f, 1.0f) : 1.0f;
            // Fades with the square of the remaining distance: halfway out, a quarter of glowAlpha
            // is left.
            const float glow = d > look.gap + look.line ? look.glowAlpha * (1.0f - t) * (1.0f - t) : 0.0f;
            const float alpha = std::max(line, glow);
            rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                  static_cast<std::size_t>(x)) *
                     4 +
                 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return std::make_shared<const Sprite>("UiFocusRing", size, size, std::move(rgba),
                                          Vec4(static_cast<float>(border)));
}

}  // namespace

void AppendFocusHighlight(UiDrawList& list, const UiBox& buttonRect, float scale, Vec4 color) {
    static const FocusLook look = UiLooks::Current().focus;
    static const std::shared_ptr<const Sprite> ring = RingSprite(look);
    const float margin = (look.gap + look.line + look.glow) * scale;
    // The margin goes on both sides, hence twice in the size: margin 10 at scale 2 moves min by 20
    // and adds 40.
    const UiBox around{buttonRect.min - Vec2(margin), buttonRect.size + Vec2(2.0f * margin)};
    list.AddSliced(ring, around, scale, color);
}

}  // namespace engine
