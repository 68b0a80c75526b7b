#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <stdexcept>

#include "engine/render/Image.h"

namespace engine {

void Screenshot::WritePng(const std::string& path, const Image& image) {
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        throw std::runtime_error("screenshot " + path + ": no picture to write");
    }
    // Unfiltered rows: trying all five filters on every row takes most of the encoder's time, and
    // flat-shaded pictures come out no bigger without them.
    stbi_write_force_png_filter = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        throw std::runtime_error("cannot write the screenshot " + path);
    }
}

}  // namespace engine
