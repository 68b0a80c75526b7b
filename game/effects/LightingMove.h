#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// Pushes a bolt forward from where it starts: each frame it covers frame time x speed of the
// remaining way, so it darts off and slows as it nears its end point.
class LightingMove : public engine::BehaviourOf<LightingMove> {
public:
    float speed = 5.0f;         // 1/s, fraction of the remaining way per second
    float distance = 5.0f;      // m ahead of the start along the object's forward
    engine::Vec3 target{0.0f};  // the end point, set at start

    static void DeclareFields(engine::FieldBuilder<LightingMove>& fields);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
