/*
 * Ties sound and saving to the app's foreground state: one handler mutes on leaving and unmutes on
 * return, and only leaving goes on to the save.
 */
#include "game/frontend/Interruptions.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"
#include "game/data/PlayerDatabase.h"

namespace game {

void KeepTheGameWhenAway(engine::World& world) {
    auto& audio = world.GetService<engine::Audio>();
    world.GetService<engine::AppLifecycle>().onForegroundChanged.Add([&audio](bool inFront) {
        audio.SetMuted(!inFront);
        if (inFront) return;
        // With no database in existence, the save is skipped.
        if (PlayerDatabase* database = PlayerDatabase::instance()) database->Save();
    });
}

}  // namespace game
