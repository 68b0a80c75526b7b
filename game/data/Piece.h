#pragma once

#include "engine/core/TemplateStore.h"
#include "engine/math/Vector.h"

namespace game {

// One environment piece of a layout: a template placed at a fixed world position.
struct Piece {
    // Template of the piece; carries a PieceProperties behaviour on its root.
    engine::TemplateRef piecePrefab;
    // World position of the piece's root, metres. The piece keeps its template's rotation.
    engine::Vec3 postion{0.0f};
    // Whether the piece's spawn points may produce weapon-throwing enemies.
    bool farAttack = false;
};

}  // namespace game
