/*
 * Computes RGBA pixels on the CPU, passes them to Texture::FromPixels and names the result. The
 * dot and the ring share one radial loop that takes an alpha function, while the strips and the
 * noise work from float grids and convert to bytes last. Sizes are checked before any buffer is
 * allocated, and one below 2 throws std::invalid_argument.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void CheckSize(const char* what, int width, int height) {
    if (width < 2 || height < 2) {
        throw std::invalid_argument(std::string(what) + ": size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is below 2 x 2");
    }
}

// alphaAt is a plain function pointer, so the lambdas passed in can capture nothing; parameter
// carries the one value they may need.
std::shared_ptr<Texture> Radial(int size, float (*alphaAt)(float, float), float parameter) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres in units of the half-size: at size 64, x = 0 gives -0.984 and x = 63
            // gives +0.984, so the picture is symmetric. In the corners the radius reaches about
            // 1.39.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            // White even where alpha is 0, so that filtering between texels does not darken the
            // edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(alphaAt(std::sqrt(dx * dx + dy * dy), parameter));
        }
    }
    return Texture::FromPixels(size, size, rgba.data());
}

}  // namespace

std::shared_ptr<Texture> ProceduralTextures::SoftCircle(int size) {
    CheckSize("SoftCircle", size, size);
    auto texture = Radial(
        size,
        [](float r, float) {
            // Corners beyond radius 1 clamp to 0. The smoothstep on the next line is flat at both
            // ends, so neither centre nor rim shows a crease; r = 0.5 gives 0.25 * 2 = 0.5.
            const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        },
        0.0f);
    texture->SetName("softCircle");
    return texture;
}

std::shared_ptr<Texture> ProceduralTextures::Ring(int size, float thickness) {
    CheckSize("Ring", size, size);
    auto texture = Radial(
        size,
        [](float r, float width) {
            // Distance from the ring in units of its width, with a minimum so that zero thickness
            // does not divide by zero. At thickness 0.12, r = 0.92 gives d = 1 and an alpha of
            // exp(-2), about 0.14.
            const float d = std::abs(r - 0.8f) / std::max(width, 0.01f);
            // The cut at radius 1 keeps the corners transparent however thick the ring is.
            return std::exp(-d * d * 2.0f) * (r < 1.0f ? 1.0f : 0.0f);
        },
        thickness);
    texture->SetName("ring");
    return texture;
}

std::shared_ptr<Texture> ProceduralTextures::JaggedStrips(int width, int height, int rows,
                                                          std::uint32_t seed) {
    CheckSize("JaggedStrips", width, height);
    // At least two pixels per row. Lines left over after the last row stay transparent: height 128
    // with 5 rows gives 25 each and 3 spare.
    rows = std::clamp(rows, 1, height / 2);
    const int rowHeight = height / rows;
    std::vector<float> glow(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    std::vector<float> core(glow.size(), 0.0f);
    Random random(seed);  // seeded: the same picture on every machine
    for (int row = 0; row < rows; ++row) {
        // Midpoint displacement between two ends at the row's middle: jagged, and seamless as
        // both ends meet.
        const int segments = 32;
        std::vector<float> path(segments + 1, 0.0f);
        float amplitude = 0.42f;
        // Each pass fills the points midway between those already set: 16 first, then 8 and 24,
        // down to the odd ones. Both neighbours are therefore ready, and the ends 0 and 32 keep
        // their 0.
        for (int step = segments / 2; step >= 1; step /= 2) {
            for (int i = step; i < segments; i += 2 * step) {
                path[static_cast<std::size_t>(i)] =
                    0.5f * (path[static_cast<std::size_t>(i) - static_cast<std::size_t>(step)] +
                            path[static_cast<std::size_t>(i) + static_cast<std::size_t>(step)]) +
                    (random.Range(0.0f, 1.0f) * 2.0f - 1.0f) * amplitude;
            }
            // Large bends come first and finer ones get smaller: 0.42, 0.231, 0.127 and so on.
            amplitude *= 0.55f;
        }
        const float mid = static_cast<float>(row * rowHeight) + static_cast<float>(rowHeight) * 0.5f;
        const float span = static_cast<float>(rowHeight) * 0.5f;
        for (int x = 0; x < width; ++x) {
            // Position along the path in segments: at width 256, x = 12 gives s = 1.5, halfway
            // between points 1 and 2.
            const float s = static_cast<float>(x) / static_cast<float>(width) * segments;
            const int i = std::min(static_cast<int>(s), segments - 1);
            const float f = s - static_cast<float>(i);
            const float offset =
                path[static_cast<std::size_t>(i)] * (1.0f - f) + path[static_cast<std::size_t>(i) + 1] * f;
            // The displacements can add up to about 0.89 of the half row, so the clamp keeps the
            // strip's centre off the row's border.
            const float centre = mid + std::clamp(offset, -0.8f, 0.8f) * span;
            for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y) {
                const float d = std::abs(static_cast<float>(y) + 0.5f - centre) / span;
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x);
                // Two falloffs over the same distance, one wide and one narrow: at d = 0.1 the
                // glow is still 0.90 while the core is down to 0.02.
                glow[at] = std::max(glow[at], std::exp(-d * d * 10.0f));
                core[at] = std::max(core[at], std::exp(-d * d * 400.0f));
            }
        }
    }
    std::vector<std::uint8_t> rgba(glow.size() * 4);
    const float cyan[3] = {0.25f, 0.85f, 1.0f};
    for (std::size_t i = 0; i < glow.size(); ++i) {
        // The core is added equally to all three channels, which turns the middle white, while
        // glow alone stays cyan.
        const float g = glow[i] * 0.9f, c = core[i];
        for (int k = 0; k < 3; ++k) rgba[i * 4 + static_cast<std::size_t>(k)] = Byte(cyan[k] * g + c);
        rgba[i * 4 + 3] = Byte(std::max(g, c));
    }
    auto texture = Texture::FromPixels(width, height, rgba.data(), TextureWrap::Repeat);
    texture->SetName("lightning");
    return texture;
}

std::shared_ptr<Texture> ProceduralTextures::Noise(int size, int cells, std::uint32_t seed) {
    CheckSize("Noise", size, size);
    // At least one cell, as the lookup below takes a remainder by cells, and at most one per
    // pixel.
    cells = std::clamp(cells, 1, size);
    Random random(seed);  // seeded: the same picture on every machine
    std::vector<float> lattice(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
    for (float& value : lattice) value = random.Range(0.0f, 1.0f);
    auto at = [&](int x, int y) {
        // Brings any index into range, negative ones too. Index cells reads column 0 again, which
        // is what makes opposite edges match.
        x = ((x % cells) + cells) % cells;
        y = ((y % cells) + cells) % cells;
        return lattice[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells) +
                       static_cast<std::size_t>(x)];
    };
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) * static_cast<float>(cells) / static_cast<float>(size);
            const float fy = static_cast<float>(y) * static_cast<float>(cells) / static_cast<float>(size);
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            // Flattens the slope at lattice points, where plain linear blending would show the
            // grid as creases.
            tx = tx * tx * (3.0f - 2.0f * tx);
            ty = ty * ty * (3.0f - 2.0f * ty);
            const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
            const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
            const std::uint8_t v = Byte(top + (bottom - top) * ty);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    auto texture = Texture::FromPixels(size, size, rgba.data(), TextureWrap::Repeat);
    texture->SetName("noise");
    return texture;
}

}  // namespace engine
