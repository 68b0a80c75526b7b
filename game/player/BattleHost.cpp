/*
 * Holds one host as a component reference and finds its BattleHost side by a cast, so callers must
 * test for nullptr.
 */
#include "game/player/BattleHost.h"

#include "engine/core/Component.h"

namespace game {

engine::Ref<engine::Component> BattleHost::current_;

BattleHost* BattleHost::Current() {
    return dynamic_cast<BattleHost*>(current_.Get());
}

void BattleHost::SetCurrent(engine::Component& host) {
    current_ = engine::Ref<engine::Component>(host);
}

}  // namespace game
