#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class TrailRenderer;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// Makes a missile's trail stream: the trail's texture offset follows game time, so a pause
// holds it and the offset never drifts from summing frame times.
class humanMissileTail : public engine::BehaviourOf<humanMissileTail> {
public:
    engine::Ref<engine::TrailRenderer> tail;  // set by the content
    float scrollSpeed = 0.5f;                 // texture repeats per second

    static void DeclareFields(engine::FieldBuilder<humanMissileTail>& fields);

protected:
    void Update() override;
};

}  // namespace game
