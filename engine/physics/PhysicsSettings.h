#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

// Every layer: the default layer mask of casts.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// World-wide physics settings, part of the game's content. As JSON (every key optional):
//   {"gravity": [0, -9.81, 0], "ignoredLayerPairs": [[8, 9], [10, 10]]}
// Every pair of layers contacts unless listed; a pair rules out contacts both ways, and
// [n, n] rules out contacts among colliders of one layer. The matrix also decides what the
// character mover collides with; casts choose their layers by mask instead.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s², pulls character movers that have no ground

    PhysicsSettings();

    bool LayersContact(int a, int b) const { return (contactMasks_[Index(a)] >> Index(b) & 1u) != 0; }
    void SetLayersContact(int a, int b, bool contact);
    // The layers that layer contacts, one bit each.
    std::uint32_t ContactMask(int layer) const { return contactMasks_[Index(layer)]; }

    // Throws ContentError naming the file and the JSON path of a bad value.
    static PhysicsSettings FromJson(const nlohmann::json& document, const std::string& fileName);
    static PhysicsSettings Load(const std::filesystem::path& file);

private:
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer) & 31u; }
    std::array<std::uint32_t, 32> contactMasks_;
};

}  // namespace engine
