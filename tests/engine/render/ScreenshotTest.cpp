#include <gtest/gtest.h>
#include <zlib.h>

#include <stb_image.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace engine::testing {
namespace {

// A picture whose rows all differ, so that a band written twice, dropped or out of order shows.
Image Pattern(int width, int height, bool opaque) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) *
                                          4];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] =
                static_cast<std::uint8_t>((x / 8 + y / 8) % 2 != 0 ? 200 : 30);  // flat runs, as a frame has
            p[3] = opaque ? 255 : static_cast<std::uint8_t>(x + y);
        }
    }
    return image;
}

// What a reader makes of the file: its pixels as RGBA and its own channel count.
Image ReadBack(const std::string& path, int& channels) {
    Image image;
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) return image;
    image.rgba.assign(
        pixels, pixels + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// What a strict reader checks and stb does not: every chunk's CRC and the zlib stream's own
// checksum over the whole image data. Returns the inflated size, or 0 when a check fails.
std::size_t StrictInflatedSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::vector<unsigned char> idat;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t size = BigEndian(file, at);
        if (at + 12 + size > file.size()) return 0;
        const unsigned char* type = &file[at + 4];
        if (crc32(0, type, static_cast<uInt>(size + 4)) != BigEndian(file, at + 8 + size)) return 0;
        if (std::string(type, type + 4) == "IDAT") idat.insert(idat.end(), type + 4, type + 4 + size);
        at += 12 + size;
    }
    std::vector<unsigned char> raw(1 << 22);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK) return 0;
    return rawSize;
}

TEST(ScreenshotTest, APngDecodesToTheSamePixelsWithAndWithoutThreadsAndAlpha) {
    const std::string path = ::testing::TempDir() + "kelm_screenshot_test.png";
    const struct {
        int width, height;
        bool opaque;
        int channels;  // an opaque frame is written without its alpha
    } cases[] = {
        {64, 48, true, 3},  {64, 48, false, 4}, {1, 1, true, 3}, {5, 2, false, 4},  // fewer rows than bands
        {333, 97, true, 3},
    };
    for (const bool threads : {true, false}) {
        SetThreadsAvailable(threads);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                         (threads ? " threads" : ""));
            const Image picture = Pattern(c.width, c.height, c.opaque);
            Screenshot::WritePng(path, picture);
            int channels = 0;
            const Image read = ReadBack(path, channels);
            EXPECT_EQ(channels, c.channels);
            EXPECT_EQ(read.width, c.width);
            EXPECT_EQ(read.height, c.height);
            EXPECT_TRUE(read.rgba == picture.rgba) << "the pixels changed";
            EXPECT_EQ(StrictInflatedSize(path), static_cast<std::size_t>(c.height) *
                                                    (1 + static_cast<std::size_t>(c.width * c.channels)))
                << "a checksum is wrong";
        }
    }
    SetThreadsAvailable(true);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine::testing
