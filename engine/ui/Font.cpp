/*
 * Opens font faces through SDL_ttf on demand, one per pixel size, and uses them to measure lines
 * and turn them into white RGBA sprites. Fonts are shared by path, and measuring and rendering
 * both fetch their face through Open, which also marks the size as used. CloseUnused later reads
 * and clears those marks to decide which faces to close. One process-wide mutex serialises
 * starting SDL_ttf and opening or closing faces, while a face that is already open is found
 * without it.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace engine {

Font& Font::Default() {
    static Font font(kDefaultPath);
    return font;
}

namespace {

// FreeType wants faces opened and closed one at a time (they share its library), and SDL_ttf
// started once.
std::mutex& OpeningLock() {
    static std::mutex lock;
    return lock;
}

// The fonts of other files than the default, by path, under their lock.
struct OtherFonts {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<Font>> fonts;
};
OtherFonts& Others() {
    static OtherFonts others;
    return others;
}

}  // namespace

// The map's lock is held while a new font is constructed, and the constructor takes the opening
// lock, so the order is map lock first, then opening lock; CloseUnused keeps the same order. If
// construction throws, the entry stays null and the next call for that path tries again.
Font& Font::Get(const std::string& path) {
    if (path.empty() || path == kDefaultPath) return Default();
    OtherFonts& others = Others();
    const std::lock_guard guard(others.lock);
    auto& font = others.fonts[path];
    if (!font) font = std::make_unique<Font>(path);
    return *font;
}

void Font::CloseUnused() {
    Default().CloseSizesNotUsed();
    OtherFonts& others = Others();
    const std::lock_guard guard(others.lock);
    for (auto& [path, font] : others.fonts) font->CloseSizesNotUsed();
}

void Font::CloseSizesNotUsed() {
    const std::lock_guard guard(OpeningLock());
    for (std::size_t size = 0; size < sizes_.size(); ++size) {
        // Clearing the mark gives a size one more round: size 32, marked by the constructor,
        // survives the first call and is closed by the second if nothing used it in between.
        if (used_[size].exchange(false, std::memory_order_relaxed)) continue;
        if (void* open = sizes_[size].exchange(nullptr, std::memory_order_acq_rel))
            TTF_CloseFont(static_cast<TTF_Font*>(open));
    }
}

int Font::OpenSizeCount() const {
    return static_cast<int>(std::count_if(sizes_.begin(), sizes_.end(), [](const std::atomic<void*>& size) {
        return size.load(std::memory_order_acquire) != nullptr;
    }));
}

Font::Font(std::string path) : path_(std::move(path)) {
    {
        // The lock must be released before Open, which takes the same non-recursive mutex.
        const std::lock_guard guard(OpeningLock());
        if (TTF_WasInit() == 0 && TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    Open(32);  // fails early on a missing font file
}

Font::~Font() {
    // The default font lives until exit, when SDL_ttf may already be gone; closing then is moot.
    if (TTF_WasInit() == 0) return;
    for (std::atomic<void*>& font : sizes_) {
        if (void* open = font.load()) TTF_CloseFont(static_cast<TTF_Font*>(open));
    }
}

void* Font::Open(int pixelSize) {
    // The size doubles as the array index, so the clamp also keeps it in bounds: 0 becomes 1 and
    // 2000 becomes 1024.
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    std::atomic<void*>& slot = sizes_[static_cast<std::size_t>(pixelSize)];
    // Marked only when not yet, so that drawing stays a read.
    std::atomic<bool>& used = used_[static_cast<std::size_t>(pixelSize)];
    if (!used.load(std::memory_order_relaxed)) used.store(true, std::memory_order_relaxed);
    if (void* open = slot.load(std::memory_order_acquire)) return open;
    const std::lock_guard guard(OpeningLock());
    if (void* open = slot.load(std::memory_order_acquire)) return open;  // another thread was first
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (font == nullptr) throw std::runtime_error("cannot open font " + path_ + ": " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Published only after the hinting is set, so a thread that finds the pointer without the lock
    // sees a fully configured face.
    slot.store(font, std::memory_order_release);
    return font;
}

float Font::Measure(std::string_view text, int pixelSize) {
    if (text.empty()) return 0.0f;
    // SDL_ttf needs a terminated string, which a string_view does not guarantee.
    const std::string line(text);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(Open(pixelSize)), line.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float Font::LineHeight(int pixelSize) {
    return static_cast<float>(TTF_FontLineSkip(static_cast<TTF_Font*>(Open(pixelSize))));
}

std::shared_ptr<const Sprite> Font::Render(std::string_view text, int pixelSize, int outline) {
    if (text.empty()) return nullptr;
    auto* font = static_cast<TTF_Font*>(Open(pixelSize));
    const std::string line(text);
    TTF_SetFontOutline(font, std::max(0, outline));
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline is state of the shared face; left set, it would widen later measurements at this
    // size.
    TTF_SetFontOutline(font, 0);
    if (surface == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) *
                                     4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may exceed width * 4. At 10 pixels wide, row 2
    // lands at byte 80 here but is read from 2 * pitch.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    const int w = rgba->w;
    const int h = rgba->h;
    SDL_FreeSurface(rgba);
    return std::make_shared<const Sprite>(line, w, h, std::move(pixels));
}

}  // namespace engine
