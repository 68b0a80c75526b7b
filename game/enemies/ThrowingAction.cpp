#include "game/enemies/ThrowingAction.h"

#include "engine/core/Fields.h"

namespace game {

void ThrowingAction::DeclareFields(engine::FieldBuilder<ThrowingAction>& f) {
    f.Add("throwLong", &ThrowingAction::throwLong);
}

}  // namespace game
