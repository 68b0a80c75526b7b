#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Texture;

// Textures made by code, so no image file is needed. Colours are straight RGBA.
class ProceduralTextures {
public:
    // A white dot whose alpha falls smoothly from 1 at the centre to 0 at the edge; size >= 2.
    static std::shared_ptr<Texture> SoftCircle(int size = 64);
    // A white ring (shock waves, dust rings): alpha peaks at radius 0.8 of the half-size.
    static std::shared_ptr<Texture> Ring(int size = 64, float thickness = 0.12f);
    // `rows` jagged lightning strips stacked top to bottom, one per row of height / rows pixels:
    // a white-hot core in an electric cyan glow on black (transparent) ground. Each strip starts
    // and ends at its row's middle, so it repeats seamlessly along u. Wraps Repeat.
    static std::shared_ptr<Texture> JaggedStrips(int width = 256, int height = 128, int rows = 4,
                                                 std::uint32_t seed = 7);
    // Grey value noise that tiles in both directions, `cells` lattice cells across; Repeat.
    static std::shared_ptr<Texture> Noise(int size = 64, int cells = 8, std::uint32_t seed = 11);
};

}  // namespace engine
