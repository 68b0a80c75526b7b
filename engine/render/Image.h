#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// An RGBA8 picture read back from the GPU, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top-left as RGBA 0..1; (0, 0, 0, 0) outside the picture.
    Vec4 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Vec4(0.0f);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                      4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
};

}  // namespace engine
