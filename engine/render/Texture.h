#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How texture coordinates outside 0..1 read: clamped to the edge, or repeated (lines and
// trails scroll their pattern with a repeating texture).
enum class TextureWrap { Clamp, Repeat };
// Linear smooths between texels; Nearest keeps hard pixel edges.
enum class TextureFilter { Linear, Nearest };

// An RGBA8 image kept in memory and uploaded to the GPU at its first draw, so textures may be
// made before a GL context exists (at load time, in headless runs, in tests). Rows run top to
// bottom; texture coordinate (0, 0) is the top-left texel.
class Texture {
public:
    // Copies width * height * 4 bytes of straight (not premultiplied) RGBA. Throws
    // std::invalid_argument for a width or height below 1, or for null pixels.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba,
                                               TextureWrap wrap = TextureWrap::Clamp,
                                               TextureFilter filter = TextureFilter::Linear);
    // A 1 x 1 texture of one colour (components 0..255).
    static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a = 255);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // The RGBA of the texel at (x, y), clamped to the image.
    std::uint32_t PixelAt(int x, int y) const;

    // Replaces the image (any size >= 1 x 1, same checks as FromPixels); uploaded again at the
    // next draw.
    void SetPixels(int width, int height, const std::uint8_t* rgba);

    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter);

    // A name for error messages and debugging ("lightning", "ui/heart"); empty by default.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // For the renderer: the GL texture name in the current context, uploaded first if the
    // pixels or settings changed or the context is a new one. Needs a current GL context.
    std::uint32_t GlName() const;

private:
    struct Key {};

public:
    Texture(Key, int width, int height, const std::uint8_t* rgba, TextureWrap wrap, TextureFilter filter);

private:
    void Release() const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    TextureWrap wrap_;
    TextureFilter filter_;
    std::string name_;
    // GPU side, made lazily: the name, the context it lives in, and whether it is current.
    mutable std::uint32_t glName_ = 0;
    mutable std::uint64_t glContext_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine
