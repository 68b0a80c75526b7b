#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// On the root of every environment piece template: the piece's extent and its spawn points.
// Content fields: "Length", "points" (paths of child objects).
class PieceProperties : public engine::BehaviourOf<PieceProperties> {
public:
    // Extent of the piece along world +z from its root, metres.
    float Length = 0.0f;
    // Enemy spawn points inside the piece (child objects), in spawn-list order.
    std::vector<engine::Ref<engine::Transform>> points;

    static void DeclareFields(engine::FieldBuilder<PieceProperties>& fields);
};

}  // namespace game
