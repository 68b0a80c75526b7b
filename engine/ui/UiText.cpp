/*
 * Turns a text element into positioned lines and then into textured quads. Layout breaks and
 * measures the text in canvas units at the unscaled font size, so breaks and alignment are worked
 * out apart from the screen scale. AppendTo calls Layout, renders each line at the scaled pixel
 * size and adds the quads to the draw list. The rendered lines stay in cache_ under a key built
 * from the inputs that shape them, and positions are computed anew on each call.
 */
#include "engine/ui/UiText.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

template <>
struct UiEnumNames<TextAnchor> {
    // Listed in TextAnchor's order, so an index here equals the enumerator's value: MiddleRight is
    // 5 in both. Layout does arithmetic on those values, so reordering one list means reordering
    // the other.
    static constexpr std::array<std::string_view, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

int UiText::PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

namespace {

// Splits at '\n', then, with a width, at spaces so that each line fits where it can.
std::vector<std::string> BreakLines(const std::string& text, bool wrap, float width, int size, Font& font) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty text gives one empty line and "a\n"
    // gives "a" and an empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        if (!wrap || font.Measure(paragraph, size) <= width) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t at = 0;
            while (at < paragraph.size()) {
                const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
                const std::string word = paragraph.substr(at, space - at);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // A word is accepted untested when the line is still empty; otherwise a word wider
                // than the rectangle would push out an empty line before itself.
                if (!line.empty() && font.Measure(candidate, size) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                at = space + 1;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

float UiText::LineHeight() const {
    return Font::Get(font).LineHeight(PixelSize(fontSize));
}

// Font pixels at the unscaled size serve as canvas units here. MiddleRight (5) gives horizontal 1
// and vertical 0.5.
std::vector<UiText::Line> UiText::Layout(Vec2 rectSize) const {
    Font& face = Font::Get(font);
    const int size = PixelSize(fontSize);
    const float lineHeight = face.LineHeight(size);
    const std::vector<std::string> texts = BreakLines(text, wrap, rectSize.x, size, face);
    const int anchor = static_cast<int>(alignment);
    const float horizontal = static_cast<float>(anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    // The alignments run three to a row: the row is a whole number.
    const int row = anchor / 3;
    const float vertical = static_cast<float>(row) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
    const float blockHeight = lineHeight * static_cast<float>(texts.size());
    // Two lines of height 40 in a rectangle 100 high, middle aligned, start at y 10 and 50. In one
    // 60 high the first starts at -10, so the overflow is shared between top and bottom.
    float y = (rectSize.y - blockHeight) * vertical;
    std::vector<Line> lines;
    lines.reserve(texts.size());
    for (const std::string& line : texts) {
        const float width = face.Measure(line, size);
        lines.push_back({line, Vec2((rectSize.x - width) * horizontal, y), width});
        y += lineHeight;
    }
    return lines;
}

// The scale must not be zero, as the rectangle is divided by it. A fully transparent colour skips
// the outline too, whose alpha is multiplied by the text's.
void UiText::AppendTo(UiDrawList& list, const UiBox& screenRect, float scale) const {
    if (text.empty() || color.a <= 0.0f) return;
    const std::vector<Line> lines = Layout(screenRect.size / scale);
    const int pixels = PixelSize(fontSize * scale);
    const int outline =
        outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    // Everything that changes the lines or their pixels.
    const std::string key = text + '\x1f' + font + '\x1f' + std::to_string(pixels) + '\x1f' +
                            std::to_string(outline) + '\x1f' + std::to_string(PixelSize(fontSize)) +
                            (wrap ? "w" : "n") + std::to_string(static_cast<int>(screenRect.size.x / scale));
    // Colours, alignment and drawScale are left out of the key because they are applied when the
    // quads are placed: animating them reuses the rendered sprites.
    Cache& cache = *cache_;
    if (cache.key != key) {
        cache.key = key;
        cache.glyphs.clear();
        cache.outlines.clear();
        cache.outlinePixels = outline;
        Font& face = Font::Get(font);
        for (const Line& line : lines) {
            cache.glyphs.push_back(face.Render(line.text, pixels));
            // A null entry keeps outlines at the same indices as glyphs.
            cache.outlines.push_back(outline > 0 ? face.Render(line.text, pixels, outline) : nullptr);
        }
    }
    const UiBox full{{0.0f, 0.0f}, {1.0f, 1.0f}};
    const Vec2 centre = screenRect.min + screenRect.size * 0.5f;
    // A box in screen pixels laid out at full size, drawn at drawScale about the centre.
    const auto placed = [&](Vec2 min, Vec2 size) {
        if (drawScale == 1.0f) return UiBox{min, size};
        return UiBox{centre + (min - centre) * drawScale, size * drawScale};
    };
    for (std::size_t i = 0; i < lines.size() && i < cache.glyphs.size(); ++i) {
        const auto& glyphs = cache.glyphs[i];
        if (glyphs == nullptr) continue;
        // Pixel-aligned so that glyphs stay sharp.
        const Vec2 at = glm::round(screenRect.min + lines[i].position * scale);
        // The ring goes in before the glyphs so that it lies beneath them, and starts
        // outlinePixels further up and left to leave room for its border.
        if (const auto& ring = cache.outlines[i]) {
            const Vec2 ringSize(static_cast<float>(ring->Width()), static_cast<float>(ring->Height()));
            list.AddQuad(ring, placed(at - Vec2(static_cast<float>(cache.outlinePixels)), ringSize), full,
                         Vec4(Vec3(outlineColor), outlineColor.a * color.a));
        }
        list.AddQuad(
            glyphs,
            placed(at, Vec2(static_cast<float>(glyphs->Width()), static_cast<float>(glyphs->Height()))), full,
            color);
    }
}

void UiText::DeclareFields(FieldBuilder<UiText>& fields) {
    fields.Add("text", &UiText::text)
        .Add("font", &UiText::font)
        .Add("fontSize", &UiText::fontSize)
        .Add("color", &UiText::color)
        .Add("alignment", &UiText::alignment)
        .Add("wrap", &UiText::wrap)
        .Add("drawScale", &UiText::drawScale)
        .Add("outlineColor", &UiText::outlineColor)
        .Add("outlineWidth", &UiText::outlineWidth)
        .Add("raycastTarget", &UiText::raycastTarget);
}

}  // namespace engine
