#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// An image for the UI: RGBA pixels (8 bits per channel, rows from the top, not premultiplied),
// made by code. border is the 9-slice border in pixels (left, top, right, bottom): a sliced
// image stretches only the middle. Immutable once made; shared by the images that show it.
class Sprite {
public:
    // Makes the pixels, width x height x 4 bytes.
    using Painter = std::function<std::vector<std::uint8_t>()>;

    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba, Vec4 border = Vec4(0.0f));
    // Painted the first time its pixels are asked for (the first draw), from any thread: a
    // program that starts with dozens of icons and shows a few, or none when headless, pays for
    // those it shows. Throws std::invalid_argument from Pixels() when paint gives the wrong size.
    Sprite(std::string name, int width, int height, Painter paint, Vec4 border = Vec4(0.0f));

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const;
    const Vec4& Border() const { return border_; }

    // One colour; a 1 x 1 white sprite tints to any colour.
    static std::shared_ptr<const Sprite> Solid(std::string name, int width, int height, Vec4 color);
    // A rounded panel with an inner border line, anti-aliased, sliced at the corners.
    // Sizes in pixels; colours in 0..1.
    static std::shared_ptr<const Sprite> RoundedPanel(std::string name, int width, int height, float radius,
                                                      Vec4 fill, Vec4 line, float lineWidth);
    // A filled circle (for stick knobs and round buttons), or a ring when lineWidth > 0.
    static std::shared_ptr<const Sprite> Circle(std::string name, int diameter, Vec4 color,
                                                float lineWidth = 0.0f);

private:
    void CheckSize() const;

    std::string name_;
    int width_;
    int height_;
    mutable std::once_flag painted_;
    mutable Painter paint_;  // empty once painted
    mutable std::vector<std::uint8_t> rgba_;
    Vec4 border_;
};

// Sprites by name, so that content files can name them ("sprite": "PanelNavy"). Process-wide
// and safe to fill from a background scene preparation.
class SpriteLibrary {
public:
    static void Add(std::shared_ptr<const Sprite> sprite);
    // nullptr when no sprite has that name.
    static std::shared_ptr<const Sprite> Find(std::string_view name);

private:
    static std::mutex& Mutex();
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Sprites();
};

}  // namespace engine
