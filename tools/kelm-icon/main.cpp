// kelm-icon: the build step that draws the program's icon for the desktop, from the game's own
// vector icons: the gold lightning bolt of the skill buttons on a storm-blue rounded square.
//   kelm-icon --out FILE.png [--size PIXELS]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Sprite.h"
#include "game/frontend/InterfaceIcons.h"

namespace {

constexpr engine::Vec4 kStormBlue{0.13f, 0.2f, 0.36f, 1.0f};
constexpr engine::Vec4 kRim{0.98f, 0.7f, 0.16f, 1.0f};
constexpr engine::Vec4 kBolt{1.0f, 0.84f, 0.22f, 1.0f};
constexpr float kBoltShare = 0.8f;  // of the icon's side

engine::Vec4 Texel(const engine::Sprite& sprite, int x, int y) {
    x = std::clamp(x, 0, sprite.Width() - 1);
    y = std::clamp(y, 0, sprite.Height() - 1);
    const std::uint8_t* p =
        &sprite.Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.Width()) +
                          static_cast<std::size_t>(x)) *
                         4];
    return engine::Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Bilinear, so the 128-pixel icon stays smooth at any size.
engine::Vec4 Sample(const engine::Sprite& sprite, float u, float v) {
    const float x = u * static_cast<float>(sprite.Width()) - 0.5f;
    const float y = v * static_cast<float>(sprite.Height()) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const engine::Vec4 top = glm::mix(Texel(sprite, x0, y0), Texel(sprite, x0 + 1, y0), fx);
    const engine::Vec4 bottom = glm::mix(Texel(sprite, x0, y0 + 1), Texel(sprite, x0 + 1, y0 + 1), fx);
    return glm::mix(top, bottom, fy);
}

// src over dst, straight alpha.
engine::Vec4 Over(engine::Vec4 src, engine::Vec4 dst) {
    const float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0.0f) return engine::Vec4(0.0f);
    const engine::Vec3 rgb = (engine::Vec3(src) * src.a + engine::Vec3(dst) * dst.a * (1.0f - src.a)) / a;
    return {rgb, a};
}

engine::Image DrawIcon(int size) {
    game::AddInterfaceIcons();
    const auto bolt = engine::SpriteLibrary::Find("IconLightning");
    if (bolt == nullptr) throw std::runtime_error("the game has no IconLightning sprite");
    const auto square = engine::Sprite::RoundedPanel("AppIcon", size, size, static_cast<float>(size) * 0.22f,
                                                     kStormBlue, kRim, static_cast<float>(size) / 32.0f);
    engine::Image image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float boltSide = kBoltShare * static_cast<float>(size);
    const float boltStart = (static_cast<float>(size) - boltSide) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            engine::Vec4 pixel = Texel(*square, x, y);
            const float u = (static_cast<float>(x) + 0.5f - boltStart) / boltSide;
            const float v = (static_cast<float>(y) + 0.5f - boltStart) / boltSide;
            if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) {
                // The icon is white with a dark outline: its colour tints the white.
                const engine::Vec4 shape = Sample(*bolt, u, v);
                pixel = Over({engine::Vec3(shape) * engine::Vec3(kBolt), shape.a}, pixel);
            }
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(pixel[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

int Run(int argc, char** argv) {
    CLI::App cli("Draws the program's icon as a PNG file.", "kelm-icon");
    std::string out;
    int size = 256;
    cli.add_option("--out", out, "the PNG file to write")->required();
    cli.add_option("--size", size, "the icon's side in pixels")->check(CLI::Range(16, 1024));
    CLI11_PARSE(cli, argc, argv);
    engine::Screenshot::WritePng(out, DrawIcon(size));
    return 0;
}

}  // namespace

// Whatever escapes the run (a failure to write, out of memory) ends it with one line, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kelm-icon: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kelm-icon: unknown error\n";
    }
    return 1;
}
