/*
 * Checks textures as CPU-side images: copying, pixel order, rejected input, the generated patterns
 * and the named library. No window is opened, so nothing reaches the GPU and every check goes
 * through PixelAt, Pixels or the wrap mode. PixelAt packs a pixel as 0xRRGGBBAA, which is why
 * masking with 0xff yields alpha throughout.
 */
#include <gtest/gtest.h>

#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"

namespace engine::testing {
namespace {

TEST(TextureTest, PixelsAreCopiedAndReadTopDown) {
    std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6, 7, 8};  // a 1 x 2 column
    auto texture = Texture::FromPixels(1, 2, pixels.data());
    // Changing the source after the call shows whether the texture kept its own copy.
    pixels[0] = 99;
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->PixelAt(0, 0), 0x01020304u) << "a copy, not a view";
    EXPECT_EQ(texture->PixelAt(0, 1), 0x05060708u);
    // Column 5 and row 9 are pulled back to the last ones, (0, 1).
    EXPECT_EQ(texture->PixelAt(5, 9), 0x05060708u) << "clamped to the image";
    EXPECT_EQ(texture->GlName(), 0u) << "no GL context yet: nothing uploaded";
}

TEST(TextureTest, AZeroSizedOrEmptyTextureIsAnError) {
    // Backs the rows with a bad size. The null row has a valid size, so that missing pixels are
    // its only fault.
    const std::uint8_t pixel[4] = {};
    const struct {
        int width, height;
        const std::uint8_t* rgba;
        const char* says;
    } cases[] = {
        {0, 4, pixel, "Texture: zero size 0 x 4"},
        {4, 0, pixel, "Texture: zero size 4 x 0"},
        {-1, 1, pixel, "Texture: zero size -1 x 1"},
        {1, 1, nullptr, "Texture: no pixels given"},
    };
    for (const auto& c : cases) {
        try {
            Texture::FromPixels(c.width, c.height, c.rgba);
            ADD_FAILURE() << "accepted " << c.says;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.says);
        }
    }
    auto texture = Texture::Solid(1, 2, 3);
    // The size has to be checked before the stored image is touched, since the old colour must
    // survive the exception. Solid fills in the alpha of 0xff seen below.
    EXPECT_THROW(texture->SetPixels(0, 0, pixel), std::invalid_argument);
    EXPECT_EQ(texture->PixelAt(0, 0), 0x010203ffu) << "a failed change keeps the old image";
}

TEST(ProceduralTexturesTest, ASoftCircleIsOpaqueAtItsCentreAndClearAtItsEdge) {
    auto dot = ProceduralTextures::SoftCircle(32);
    EXPECT_GT(dot->PixelAt(16, 16) & 0xff, 240u);
    // The corner lies outside the circle and must be exactly clear. The middle of the left edge,
    // tested next, is half a pixel inside, so a faint trace is allowed there.
    EXPECT_EQ(dot->PixelAt(0, 0) & 0xff, 0u);
    EXPECT_LT(dot->PixelAt(0, 16) & 0xff, 5u);
}

TEST(ProceduralTexturesTest, JaggedStripssRepeatSeamlesslyAlongAndDifferFromRowToRow) {
    const int width = 128, height = 64, rows = 4;
    auto strip = ProceduralTextures::JaggedStrips(width, height, rows, 3);
    EXPECT_EQ(strip->Wrap(), TextureWrap::Repeat);
    // Converted to int because the differences below can be negative before abs, which would wrap
    // in an unsigned type.
    auto alphaAt = [&](int x, int y) { return static_cast<int>(strip->PixelAt(x, y) & 0xff); };
    std::vector<int> brightestRow(static_cast<std::size_t>(width));
    for (int row = 0; row < rows; ++row) {
        // Each strip is 64 / 4 = 16 texels high, the 16 used in the loops. With Repeat the last
        // column is the neighbour of the first, so the largest alpha jump between them is the
        // visible seam.
        int seam = 0;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            seam = std::max(seam, std::abs(alphaAt(0, y) - alphaAt(width - 1, y)));
        EXPECT_LT(seam, 90) << "row " << row << " meets itself at the seam";
        // Counts texels and not columns, over the full height of the strip; more than 64 of them
        // must be nearly opaque.
        int lit = 0;
        for (int x = 0; x < width; ++x) {
            for (int y = row * 16; y < row * 16 + 16; ++y) lit += alphaAt(x, y) > 200 ? 1 : 0;
        }
        EXPECT_GT(lit, width / 2) << "row " << row << " has a bright core along its length";
    }
    // Different rows have different shapes.
    int differences = 0;
    // Compares the first strip with the second, texel by texel, and needs more than 32 places
    // where alpha differs by over 100.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < 16; ++y)
            differences += std::abs(alphaAt(x, y) - alphaAt(x, y + 16)) > 100 ? 1 : 0;
    }
    EXPECT_GT(differences, width / 4);
}

TEST(ProceduralTexturesTest, NoiseTilesAndTheSameSeedGivesTheSameTexture) {
    auto a = ProceduralTextures::Noise(32, 4, 5);
    auto b = ProceduralTextures::Noise(32, 4, 5);
    // Differs from the other two only in the last argument, the seed.
    auto c = ProceduralTextures::Noise(32, 4, 6);
    EXPECT_EQ(a->Pixels(), b->Pixels());
    EXPECT_NE(a->Pixels(), c->Pixels());
    EXPECT_EQ(a->Wrap(), TextureWrap::Repeat);
    EXPECT_THROW(ProceduralTextures::Noise(1), std::invalid_argument);
}

TEST(TextureLibraryTest, BuiltInsAreMadeOnFirstUseAndUnknownNamesAreErrors) {
    auto& library = TextureLibrary::Instance();
    auto lightning = library.Get("lightning");
    // Compares the pointers, so a second texture with equal pixels would not do.
    EXPECT_EQ(library.Get("lightning"), lightning) << "made once";
    // Find answers an unknown name with null where Get throws.
    EXPECT_EQ(library.Find("no such"), nullptr);
    EXPECT_THROW(library.Get("no such"), std::out_of_range);
    auto mine = Texture::Solid(9, 9, 9);
    // The library is one shared instance, so this entry outlasts the test in the same process.
    library.Add("mine", mine);
    EXPECT_EQ(library.Get("mine"), mine);
}

}  // namespace
}  // namespace engine::testing
