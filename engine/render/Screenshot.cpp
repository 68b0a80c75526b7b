#include "engine/render/Screenshot.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/render/Image.h"

namespace {

// stb's own deflate takes several times as long as zlib's fastest level, which also packs these
// flat-shaded pictures smaller. The buffer is stb's to free, so it comes from malloc.
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

void Screenshot::WritePng(const std::string& path, const Image& image) {
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) *
                                                 static_cast<std::size_t>(image.height) * 4) {
        throw std::runtime_error("screenshot " + path + ": no picture to write");
    }
    // Unfiltered rows: trying all five filters on every row took most of the encoder's time, and
    // flat-shaded pictures come out no bigger without them.
    stbi_write_force_png_filter = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        throw std::runtime_error("cannot write the screenshot " + path);
    }
}

}  // namespace engine
