#pragma once

#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace app {

// Lets memory go at each scene switch that the game no longer shows, so that a long session
// stays the size of its scenes: the fonts' sizes no screen used since the last switch
// (Font::CloseUnused; a size opens again at its next use), and the heap's freed pages, handed
// back to the kernel (glibc keeps them resident until told; other C libraries have no such
// call). The switch's own frame pays for it, a fifth of a millisecond. Made before the first
// scene loads.
class SceneSwitchMemory : public engine::Service {
public:
    explicit SceneSwitchMemory(engine::World&) {}

    void OnSceneUnloaded() override;
};

}  // namespace app
