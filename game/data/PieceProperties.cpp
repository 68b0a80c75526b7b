/*
 * Registers the piece's Length and points under the content keys of those names.
 */
#include "game/data/PieceProperties.h"

#include "engine/core/Fields.h"

namespace game {

void PieceProperties::DeclareFields(engine::FieldBuilder<PieceProperties>& fields) {
    fields.Add("Length", &PieceProperties::Length).Add("points", &PieceProperties::points);
}

}  // namespace game
