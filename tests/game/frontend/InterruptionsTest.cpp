#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"
#include "game/frontend/Interruptions.h"
#include "tests/game/support/TempSave.h"

namespace game {
namespace {

using Change = engine::AppLifecycle::Change;

// What only memory holds reaches the file as the game leaves the player's attention (the system
// may end a program in the background without a word); the sound stops until the player is back.
TEST(Interruptions, GoingAwayWritesTheSaveAndSilencesTheGameUntilItComesBack) {
    testing::TempSave save;
    engine::World world;
    KeepTheGameWhenAway(world);
    auto& lifecycle = world.GetService<engine::AppLifecycle>();
    auto& audio = world.GetService<engine::Audio>();

    save.Data().coins = 321;  // changed, not saved
    lifecycle.Apply(Change::Hidden);
    EXPECT_TRUE(audio.Muted());
    const int saved = save.Saved().coins;
    EXPECT_EQ(saved, 321);

    lifecycle.Apply(Change::FocusLost);  // still away
    EXPECT_TRUE(audio.Muted());
    lifecycle.Apply(Change::Shown);  // seen, but without the focus
    EXPECT_TRUE(audio.Muted());
    lifecycle.Apply(Change::FocusGained);
    EXPECT_FALSE(audio.Muted());
    lifecycle.Apply(Change::PadRemoved);  // interrupts a battle, but the game is still in front
    EXPECT_FALSE(audio.Muted());
}

}  // namespace
}  // namespace game
