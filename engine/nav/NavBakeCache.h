#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/nav/NavBakeResult.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshBuilder;

// Meshes baked ahead of the bake that wants them, by the key of their input
// (NavMeshBuilder::InputKey): a scene's background preparation bakes the level it will build, and
// the surface's Bake() at the start of the scene takes that mesh instead of baking, when what it
// gathered has the same key. Safe from any thread. Holds a few meshes; the oldest goes first.
class NavBakeCache {
public:
    struct Baked {
        NavMeshData data;
        NavBakeResult result;
    };

    // Bakes builder's input now and keeps the result, a failed one too, under its key.
    void Bake(const NavMeshBuilder& builder, const NavBakeSettings& settings);
    // The mesh kept under key, handed over once; nothing when none is kept.
    std::optional<Baked> Take(std::uint64_t key);
    // How many meshes wait to be taken.
    std::size_t Size();

private:
    static constexpr std::size_t kKept = 2;
    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, Baked>> baked_;
};

}  // namespace engine
