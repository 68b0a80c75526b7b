#pragma once

#include <benchmark/benchmark.h>

namespace engine {
class Renderer;
class World;
}  // namespace engine

namespace bench {

// Opens a hidden offscreen window on the world and points its renderer at a target of the
// window's size.
engine::Renderer& OpenOffscreen(engine::World& world, int width, int height);

// One whole frame: the world's step, its drawing and the GPU's work.
void DrawFrame(engine::World& world, engine::Renderer& renderer);

// The last frame's draw calls and triangles as the benchmark's counters.
void CountFrame(benchmark::State& state, const engine::Renderer& renderer);

}  // namespace bench
