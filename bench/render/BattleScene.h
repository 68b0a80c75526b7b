#pragma once

#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bench {

// A battle as the game shows it, built of engine parts only: a hero-like figure of 53 rigid
// parts and 20 enemy-like figures of 30 parts each (copies of one template), every part a shared
// unit mesh with its own colour, blob shadows on a ground plane, a sun, and the game's camera 8 m
// behind and 7 m above, looking down 35 degrees.
struct BattleScene {
    // The joints a clip would swing: six per figure.
    std::vector<engine::SceneObject*> joints;

    static BattleScene Build(engine::World& world);
    // Swings every joint as a clip would at time t (seconds).
    void Animate(float t) const;
};

}  // namespace bench
