#include <string>
#include <vector>

#include "engine/math/Rotation.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/ThrowingAction.h"
#include "game/frontend/HUD.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

// The end of a battle in the game's own level scene, with the shipped hero and enemy templates.
// The waves are stopped at once, so a test's own enemies are all there is, counted as the wave
// would count them.
class BattleOutcomeTest : public testing::PanelsFixture {
protected:
    PlayerController& StartQuietLevel() {
        StartLevel();
        control->isGenerating = false;
        return *control->player;
    }
    // An enemy of a shipped kind `ahead` metres before the hero, facing him.
    EnemyAI& Place(const std::string& kind, float ahead) {
        const engine::Vec3 at = control->player->GetTransform().Position() + engine::Vec3(0.0f, 0.0f, ahead);
        engine::SceneObject& made =
            world.Instantiate(world.Templates().Get(kind), at, engine::Euler(0.0f, 180.0f, 0.0f));
        ++control->enemiesGenerated;
        return *made.GetComponent<EnemyAI>();
    }
    // Inside the kind's band of far attacks, and within a throw's reach for the kinds that throw.
    float BandOf(const std::string& kind) {
        const EnemyAI& source = *world.Templates().Get(kind).GetComponent<EnemyAI>();
        return source.Owner().GetComponent<ThrowingAction>() != nullptr
                   ? source.moveRange + 0.5f
                   : 0.5f * (source.moveRange + source.farRange);
    }
    // Steps until the enemy has let its shot or its weapon go; false after 8 s without.
    bool WaitForTheShot(const EnemyAI& enemy) {
        const auto* thrower = enemy.Owner().GetComponent<ThrowingAction>();
        for (int i = 0; i < 60 * 8; ++i) {
            Frames(1);
            if (thrower != nullptr ? thrower->weaponSpining : !enemy.arrow->Owner().ActiveSelf()) return true;
        }
        return false;
    }
    std::vector<std::string> Ends() const {
        std::vector<std::string> whats;
        for (const auto& end : control->ends) whats.push_back(end.what);
        return whats;
    }
};

TEST_F(BattleOutcomeTest, AShotInFlightAtTheLastKillLeavesTheBattleWon) {
    for (const char* kind : {"Archer", "MissileThrower"}) {
        SCOPED_TRACE(kind);
        // Unanswered, the shot takes a life: it does reach the hero where he stands.
        PlayerController& target = StartQuietLevel();
        EnemyAI& first = Place(kind, BandOf(kind));
        ASSERT_TRUE(WaitForTheShot(first));
        Seconds(3.0);
        ASSERT_LT(target.health, 3) << "the shot lands on the hero";

        // The same shot on his last life, with the battle won while it flies.
        PlayerController& hero = StartQuietLevel();
        hero.health = 1;
        EnemyAI& enemy = Place(kind, BandOf(kind));
        ASSERT_TRUE(WaitForTheShot(enemy));
        enemy.Shocking();
        ASSERT_TRUE(enemy.death);
        EXPECT_EQ(Ends(), std::vector<std::string>{"WinTheGame"});
        Seconds(3.0);
        EXPECT_EQ(hero.health, 1);
        EXPECT_FALSE(hero.dead);
        control->LoseTheGame();  // nor can anything else lose it now
        Seconds(2.0);
        EXPECT_EQ(Ends(), (std::vector<std::string>{"WinTheGame", "ShowShopUI"}));
        EXPECT_TRUE(control->gameWin);
        EXPECT_FALSE(Shown(hub->revivalUI));
        EXPECT_TRUE(Shown(hub->shopUI));
    }
}

TEST_F(BattleOutcomeTest, EveryCoinShownIsSavedOnceThroughDeathsRevivalsAndTheWin) {
    save.Data().coins = 100;
    PlayerController& hero = StartQuietLevel();
    EnemyAI& early = Place("Grunt", 4.0f);
    EnemyAI& late = Place("Archer", 5.0f);
    EnemyAI& last = Place("Grunt", 6.0f);
    Frames(2);
    early.Shocking();
    while (!hero.dead) hero.HealthStatus();
    const int shown = hero.coins;
    ASSERT_GT(shown, 0);
    EXPECT_EQ(save.Saved().coins, 100 + shown) << "the loss credits the battle's coins";

    // A kill after the death, as a hammer still in flight would make it.
    late.Shocking();
    ASSERT_TRUE(late.death);
    EXPECT_GT(hero.coins, shown);
    EXPECT_EQ(save.Saved().coins, 100 + hero.coins) << "credited at once: no end would come for it";
    EXPECT_EQ(Ends(), std::vector<std::string>{"LoseTheGame"});

    // Revived, the last kill wins; nothing already credited is credited again.
    hero.Revival();
    last.Shocking();
    ASSERT_TRUE(last.death);
    EXPECT_EQ(Ends(), (std::vector<std::string>{"LoseTheGame", "Revival", "WinTheGame"}));
    EXPECT_EQ(save.Saved().coins, 100 + hero.coins);
    EXPECT_EQ(hub->hud->txtCoins->text, std::to_string(hero.coins));
}

}  // namespace
}  // namespace game
