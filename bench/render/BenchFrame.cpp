/*
 * Opens an offscreen window and renderer, runs whole frames on them and reports their statistics;
 * OpenOffscreen comes first, then DrawFrame per iteration, and CountFrame once a frame has been
 * drawn.
 */
#include "bench/render/BenchFrame.h"

#include <GLES3/gl3.h>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace bench {

engine::Renderer& OpenOffscreen(engine::World& world, int width, int height) {
    engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    // Waiting for a display refresh would otherwise be counted as frame time.
    settings.vsync = false;
    world.GetService<engine::Window>().Open(settings);
    auto& renderer = world.GetService<engine::Renderer>();
    renderer.SetOffscreenTarget(width, height);
    return renderer;
}

void DrawFrame(engine::World& world, engine::Renderer& renderer) {
    world.Tick(1.0 / 60.0);
    world.Render();
    renderer.FinishFrame();
    glFinish();  // the software rasteriser works asynchronously: count the whole frame
}

void CountFrame(benchmark::State& state, const engine::Renderer& renderer) {
    // These describe the last frame alone, not an average over the run.
    state.counters["drawCalls"] = static_cast<double>(renderer.LastFrameStats().drawCalls);
    state.counters["triangles"] = static_cast<double>(renderer.LastFrameStats().triangles);
}

}  // namespace bench
