#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

// A TrueType font at any pixel size (SDL2_ttf underneath). Sizes are the font's em size in
// pixels, 1 to 1024. Rendering gives white glyphs on transparency, to be tinted by the vertex
// colour. Measuring and rendering are for the main thread; Get, Default and Prepare are safe from
// any thread, so that a background scene preparation can open the sizes a scene will draw. The
// main thread finds an open size with one atomic read.
class Font {
public:
    // DejaVu Sans Bold, the interface font, from fonts-dejavu-core.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The shared default font; throws std::runtime_error when the file cannot be opened.
    static Font& Default();
    // The shared font of that file; an empty path gives the default.
    static Font& Get(const std::string& path);

    explicit Font(std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens the font at that size ahead of its first use (SDL_ttf opens a face per size).
    void Prepare(int pixelSize) { Open(pixelSize); }

    // Closes, in every font, the sizes not used (measured, drawn or prepared) since the last
    // call; a closed size opens again at its next use, with the same glyphs. A face costs some
    // 180 kB once it has drawn, and each screen has its own sizes, so a long session would
    // otherwise keep every size it ever showed. Main thread only, between frames (a scene
    // switch): nothing may hold a face then.
    static void CloseUnused();
    // Sizes open now, in this font.
    int OpenSizeCount() const;

    // Width in pixels of a line of UTF-8 text at that size (no wrapping).
    float Measure(std::string_view text, int pixelSize);
    // Distance between baselines of consecutive lines.
    float LineHeight(int pixelSize);
    // One line; outline > 0 draws the glyphs grown by that many pixels (for outlines drawn
    // beneath the text). nullptr for an empty line.
    std::shared_ptr<const Sprite> Render(std::string_view text, int pixelSize, int outline = 0);

private:
    static constexpr int kLargestSize = 1024;
    void* Open(int pixelSize);  // TTF_Font*
    void CloseSizesNotUsed();

    std::string path_;
    // The face of each size, null until opened; written once, under the opening lock.
    std::array<std::atomic<void*>, kLargestSize + 1> sizes_{};
    // Whether each size was used since the last CloseUnused.
    std::array<std::atomic<bool>, kLargestSize + 1> used_{};
};

}  // namespace engine
