#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavWorld.h"
#include "engine/platform/NetworkReachability.h"
#include "game/battle/GameControl.h"
#include "game/content/GameSetup.h"
#include "game/content/LevelScene.h"
#include "game/data/LevelCatalogue.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/TempSave.h"

namespace game::test {
namespace {

constexpr double kStep = 1.0 / 60.0;
// A hero who stands still anywhere on the path is beaten within this much game time (s): the
// slowest enemy, the boss, walks the 23 m from where it appears at 1.7 m/s in about 14 s, and
// three blows 1.25 s of recovery apart at the slowest pace of attacks (3.2 s) take 10 s more.
// The sweep's slowest battle took 11 s.
constexpr double kBeatenWithin = 30.0;
// First the runs a player makes from the start, straight ahead with nothing steering round the
// rocks, held this long (s): the first rocks of each layout stop the longer ones.
const double kRunTimes[] = {1.5, 3.0, 4.0, 6.0};
// Then walks to spots of the path, this many along each piece of the layout, on the mesh
// nearest its middle line; the walk gives up after kWalkLimit (s), and the spot is where the
// hero got to.
constexpr int kSpotsPerPiece = 2;
constexpr double kWalkLimit = 40.0;
constexpr float kArrived = 0.4f;  // metres from the spot
// At each spot the hero leans on the stick for kLeanTime (s), in turn not at all, left, right and
// ahead: into whatever stands beside or before him, a rock or the edge of the path, off the mesh.
constexpr double kLeanTime = 1.5;
const engine::Vec2 kLeans[] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};

// A battle to sweep: a level of the catalogue, or a layout no level plays yet (layout >= 0),
// fought with the first level's enemies, whose melee fighters must walk up to the hero.
struct Sweep {
    int level = 0;
    int layout = -1;
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
    *out << (sweep.layout < 0 ? "level " + std::to_string(sweep.level)
                              : "layout " + std::to_string(sweep.layout));
}

std::vector<Sweep> Sweeps() {
    const LevelCatalogue catalogue = LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"));
    std::vector<Sweep> sweeps;
    std::vector<bool> played(catalogue.levelData->levels.size(), false);
    for (std::size_t i = 0; i < catalogue.levelConfig->levels.size(); ++i) {
        sweeps.push_back({static_cast<int>(i), -1});
        played[static_cast<std::size_t>(catalogue.levelConfig->levels[i].levelIndexEnv)] = true;
    }
    for (std::size_t layout = 0; layout < played.size(); ++layout) {
        if (!played[layout]) sweeps.push_back({0, static_cast<int>(layout)});
    }
    return sweeps;
}

// Battles of one level on the game's own scenes, templates and catalogue, one per way of
// getting somewhere and standing there. The hero takes no hits until he stands, so that he
// stands with all his lives wherever the enemies met him on the way.
class StandStillSweep : public ::testing::TestWithParam<Sweep> {
protected:
    void SetUp() override {
        engine::NetworkReachability::SetOverride(false);  // no revival offer, no advertisements
        RegisterGame(world, game::Setup{true, false});
        world.LoadNow(FirstScene());
        world.Tick(kStep);
    }
    void TearDown() override { engine::NetworkReachability::SetOverride(std::nullopt); }

    GameControl& StartBattle(std::uint64_t seed) {
        world.GetRandom().Seed(seed);
        SelectLevel(world, GetParam().level);
        if (GetParam().layout >= 0) {
            CrossScene& crossScene = *CrossScene::Instance();
            crossScene.levelProperties =
                &crossScene.levelData->levels[static_cast<std::size_t>(GetParam().layout)];
        }
        world.LoadNow(kLevelScene);
        world.Tick(kStep);
        return *GameControl::Instance();
    }

    std::vector<engine::Vec3> Spots(const GameControl& control) {
        std::vector<engine::Vec3> spots;
        const auto& nav = world.GetService<engine::NavWorld>();
        for (const GameControl::GamePiece& piece : control.pieces) {
            const engine::Vec3 root = piece.piece->GetTransform().Position();
            for (int i = 0; i < kSpotsPerPiece; ++i) {
                const float along = piece.Length * (static_cast<float>(i) + 0.5f) / kSpotsPerPiece;
                if (auto on = nav.NearestPoint(root + engine::Vec3(0.0f, 0.0f, along), {8.0f, 8.0f, 1.0f}))
                    spots.push_back(*on);
            }
        }
        return spots;
    }

    void Hold(engine::Vec2 stick) {
        world.GetService<engine::InputSystem>().SetValue("<Gamepad>/leftStick", stick);
    }
    // The stick held as it is for `seconds`, the hero unhurt meanwhile.
    void Unhurt(PlayerController& hero, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds / kStep); ++f) {
            hero.hurting = true;
            world.Tick(kStep);
        }
    }
    // Along the mesh's path, as a player steers round what stands in the way.
    void WalkTo(PlayerController& hero, const engine::Vec3& spot) {
        const auto& nav = world.GetService<engine::NavWorld>();
        std::vector<engine::Vec3> corners;
        for (int f = 0; f < static_cast<int>(kWalkLimit / kStep); ++f) {
            const engine::Vec3 at = hero.GetTransform().Position();
            if (Flat(spot - at) < kArrived) return;
            if (f % 15 == 0) {
                nav.FindPath(at, spot, corners);
                engine::Vec3 next = spot;
                for (const engine::Vec3& corner : corners) {
                    if (Flat(corner - at) > 0.3f) {
                        next = corner;
                        break;
                    }
                }
                const engine::Vec2 way(next.x - at.x, next.z - at.z);
                Hold(glm::length(way) > 1e-3f ? glm::normalize(way) : engine::Vec2(0.0f));
            }
            hero.hurting = true;
            world.Tick(kStep);
        }
    }
    static float Flat(const engine::Vec3& v) { return glm::length(engine::Vec2(v.x, v.z)); }

    game::testing::TempSave save;
    engine::World world;
};

TEST_P(StandStillSweep, AHeroWhoStandsAnywhereOnThePathIsBeatenWithinTheBound) {
    const int runs = static_cast<int>(std::size(kRunTimes));
    const int plans = runs + static_cast<int>(Spots(StartBattle(1)).size());
    ASSERT_GT(plans, runs);
    std::ostringstream unbeaten;
    int beaten = 0;
    for (int plan = 0; plan < plans; ++plan) {
        GameControl& control = StartBattle(static_cast<std::uint64_t>(plan) + 1);
        PlayerController& hero = *control.player;
        engine::Vec2 lean(0.0f);
        if (plan < runs) {
            Hold({0.0f, 1.0f});
            Unhurt(hero, kRunTimes[plan]);
        } else {
            const int spot = plan - runs;
            WalkTo(hero, Spots(control)[static_cast<std::size_t>(spot)]);
            lean = kLeans[static_cast<std::size_t>(spot) % std::size(kLeans)];
            Hold(lean);
            Unhurt(hero, kLeanTime);
        }
        Hold({0.0f, 0.0f});
        hero.hurting = false;
        const engine::Vec3 stood = hero.GetTransform().Position();
        const double from = world.GetTime().gameTime;
        while (!hero.dead && world.GetTime().gameTime - from < kBeatenWithin) world.Tick(kStep);
        if (hero.dead) {
            ++beaten;
        } else {
            unbeaten << "\n  plan " << plan << ": stands at (" << stood.x << ", " << stood.y << ", "
                     << stood.z << ") after leaning (" << lean.x << ", " << lean.y << "), " << hero.health
                     << " lives left";
        }
    }
    EXPECT_EQ(beaten, plans) << "never beaten:" << unbeaten.str();
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndLayout, StandStillSweep, ::testing::ValuesIn(Sweeps()),
                         [](const ::testing::TestParamInfo<Sweep>& sweep) {
                             return sweep.param.layout < 0 ? "Level" + std::to_string(sweep.param.level)
                                                           : "Layout" + std::to_string(sweep.param.layout);
                         });

}  // namespace
}  // namespace game::test
