#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "game/content/GameSetup.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/PlayerDatabase.h"
#include "tests/game/support/ContentCounts.h"
#include "tests/game/support/TempSave.h"

namespace game::test {

// The whole game's content on a fresh save in a temporary folder, headless at 60 frames a
// second; background loads end within their frame, as in a headless run.
class FlowFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    FlowFixture() {
        RegisterGame(world, game::Setup{true, false});
        world.SetWaitForPreparation(true);
    }

    // The number of levels of the shipped catalogue.
    static int LevelCount() {
        return static_cast<int>(
            LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json")).levelConfig->levels.size());
    }
    void Step(double seconds) {
        for (long i = 0; i < std::lround(seconds / kStep); ++i) world.Tick(kStep);
    }
    // Marks levels 0 .. count - 1 unlocked in the save file, as won battles do.
    void Unlock(int count, bool win = false) {
        for (int i = 0; i < count; ++i) save.Data().levels.Set(i, true);
        save.Data().win = win;
        PlayerDatabase::instance()->Save();
    }
    // Loads the first scene, then `scene` straight away, as --scene does.
    void Open(const char* scene) {
        world.LoadNow(FirstScene());
        world.LoadNow(scene);
        world.Tick(kStep);
    }

    testing::TempSave save;
    engine::World world;
};

}  // namespace game::test
