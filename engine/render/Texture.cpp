/*
 * Keeps an image in main memory and mirrors it into a GL texture on demand. SetPixels, SetWrap and
 * SetFilter change only the memory side and raise dirty_; GlName does the uploading when a draw
 * asks for the name, then clears the flag. Since the pixels stay in memory, the same object can
 * fill a new texture after the GL context has been replaced.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/GlContext.h"

namespace engine {
namespace {

void CheckImage(int width, int height, const std::uint8_t* rgba) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Texture: zero size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    if (rgba == nullptr) throw std::invalid_argument("Texture: no pixels given");
}

}  // namespace

Texture::Texture(Key, int width, int height, const std::uint8_t* rgba, TextureWrap wrap, TextureFilter filter)
    : wrap_(wrap), filter_(filter) {
    SetPixels(width, height, rgba);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba,
                                             TextureWrap wrap, TextureFilter filter) {
    CheckImage(width, height, rgba);
    return std::make_shared<Texture>(Key{}, width, height, rgba, wrap, filter);
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t rgba[4] = {r, g, b, a};
    return FromPixels(1, 1, rgba, TextureWrap::Clamp, TextureFilter::Nearest);
}

Texture::~Texture() {
    Release();
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes per texel, row by row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    // Red ends up in the top byte and alpha in the lowest, so 255, 128, 0, 255 reads as
    // 0xFF8000FF.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

void Texture::SetPixels(int width, int height, const std::uint8_t* rgba) {
    // Checked before any member changes, so a throw leaves the previous image whole. The source
    // must not point into this texture's own pixels_, which assign overwrites.
    CheckImage(width, height, rgba);
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    dirty_ = true;
}

void Texture::SetWrap(TextureWrap wrap) {
    // Setting the value it already has costs no new upload.
    if (wrap != wrap_) dirty_ = true;
    wrap_ = wrap;
}

void Texture::SetFilter(TextureFilter filter) {
    if (filter != filter_) dirty_ = true;
    filter_ = filter;
}

void Texture::Release() const {
    // A name from a context that is gone died with it; deleting it here would hit another texture.
    if (glName_ != 0 && glContext_ == GlContext::Current()) {
        const GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
    glName_ = 0;
    glContext_ = 0;
}

std::uint32_t Texture::GlName() const {
    const std::uint64_t context = GlContext::Current();
    // With no context the GL fields stay untouched, and SurfaceState::SetUniforms takes the 0 as
    // untextured.
    if (context == 0) return 0;
    if (glContext_ != context) {
        glName_ = 0;  // left behind in an earlier context
        glContext_ = context;
        dirty_ = true;
    }
    if (glName_ == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glName_ = name;
        dirty_ = true;
    }
    // Bound even when nothing needs uploading, because SetUniforms relies on this call for the
    // binding.
    glBindTexture(GL_TEXTURE_2D, glName_);
    if (dirty_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        const GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool linear = filter_ == TextureFilter::Linear;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave
        // the texture incomplete, so this has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        dirty_ = false;
    }
    return glName_;
}

}  // namespace engine
