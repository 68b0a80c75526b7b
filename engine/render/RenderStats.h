#pragma once

#include <cstddef>

namespace engine {

// What one frame cost the GPU's front end: draw calls and triangles submitted.
struct RenderStats {
    std::size_t drawCalls = 0;
    std::size_t triangles = 0;

    void Add(std::size_t calls, std::size_t triangleCount) {
        drawCalls += calls;
        triangles += triangleCount;
    }
};

}  // namespace engine
