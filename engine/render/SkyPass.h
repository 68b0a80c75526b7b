#pragma once

#include <cstdint>

#include "engine/render/ShaderProgram.h"

namespace engine {

struct FrameView;
struct RenderStats;

// The camera's sky gradient behind everything: one full-screen triangle on the far plane, drawn
// after the opaque meshes with the depth test on and depth writes off.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Draws nothing when the view's camera has its sky off.
    void Draw(const FrameView& view, RenderStats& stats) const;

private:
    ShaderProgram program_;
    std::uint32_t vao_ = 0;
    std::uint64_t glContext_ = 0;
};

}  // namespace engine
