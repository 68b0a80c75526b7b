#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RunKelm.h"

namespace e2e {
namespace {

nlohmann::json PlayWithBot(const std::string& level, const std::string& seed) {
    const std::string folder = MakeTempFolder();
    const RunResult run =
        RunKelm({"--headless", "--offline", "--data-dir", folder, "--scene", "Level", "--level", level,
                 "--seed", seed, "--bot", "--seconds", "150", "--until-outcome", "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

int Count(const nlohmann::json& tally, const char* key) {
    return tally.contains(key) ? tally[key].get<int>() : 0;
}

// The first level has axe throwers; later ones bring archers, fire-pot throwers and shield
// throwers. Between them every far attack is seen to fly, to land or to reach the hero (his body
// or his hammer), and to cost him lives, with the bot dodging what it can.
TEST(FarAttackRun, ArrowsFirePotsAxesAndShieldsFlyAtTheHeroAndCostHimLives) {
    int arrows = 0, pots = 0, arrowsOnHero = 0, potsOnHero = 0, thrown = 0, returned = 0, livesLost = 0;
    int arrowHits = 0, arrowsOnGround = 0, blasts = 0;
    for (const auto& [level, seed] : {std::pair{"0", "1"}, {"10", "1"}, {"15", "1"}}) {
        SCOPED_TRACE(std::string("level ") + level);
        const auto report = PlayWithBot(level, seed);
        ASSERT_FALSE(report.empty());
        ASSERT_TRUE(report.contains("farAttacks")) << "no far attack in the whole battle";
        const auto& far = report["farAttacks"];
        arrows += Count(far["shots"], "Arrow");
        pots += Count(far["shots"], "Missile");
        arrowsOnHero += Count(far["touchedHero"], "Arrow");
        potsOnHero += Count(far["touchedHero"], "Missile");
        thrown += far["thrown"].get<int>();
        returned += far["returned"].get<int>();
        livesLost += 3 - report["hero"]["health"].get<int>();
        for (const auto& sound : report["sounds"]) {
            arrowHits += sound["clip"] == "sfxArrowHit";
            arrowsOnGround += sound["clip"] == "sfxArrowHitGround";
            blasts += sound["clip"] == "sfxMissileExplosion";
        }
    }
    EXPECT_GT(arrows, 0);
    EXPECT_GT(pots, 0);
    EXPECT_GT(arrowsOnHero, 0);
    EXPECT_GT(potsOnHero, 0);
    EXPECT_GT(thrown, 0);
    EXPECT_GT(returned, 0) << "thrown weapons come back";
    EXPECT_GT(livesLost, 0);
    EXPECT_GT(arrowHits, 0) << "an arrow in the hero";
    EXPECT_GT(arrowsOnGround, 0) << "an arrow that missed";
    EXPECT_GT(blasts, 0);
}

}  // namespace
}  // namespace e2e
