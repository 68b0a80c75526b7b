#pragma once

#include <cstdint>

namespace engine {

// A framebuffer of width x height pixels with colour (RGBA8) and depth, for pictures drawn
// without a window. Made in the current GL context and freed with it.
class OffscreenTarget {
public:
    // Throws std::runtime_error when the driver cannot make a complete framebuffer of that size.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Bind() const;

private:
    void Release();

    int width_;
    int height_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t colorBuffer_ = 0;
    std::uint32_t depthBuffer_ = 0;
    std::uint64_t glContext_ = 0;
};

}  // namespace engine
