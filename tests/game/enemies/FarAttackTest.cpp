#include "engine/physics/CapsuleCollider.h"
#include "game/content/Layers.h"
#include "game/enemies/ThrowingAction.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// The game's far-attacking kinds against a hero with a body who stands in their band.
class FarAttackTest : public EnemyFixture {
protected:
    FarAttackTest() {
        player->Owner().SetLayer(layers::kPlayer);
        auto& body = player->Owner().AddComponent<engine::CapsuleCollider>();
        body.radius = 0.35f;
        body.height = 1.8f;
        body.center = {0.0f, 0.9f, 0.0f};
    }
};

TEST_F(FarAttackTest, EveryFarKindHurtsAHeroWhoWaitsInItsBand) {
    const std::vector<std::string> kinds = Kinds([](const EnemyAI& ai) { return ai.farAttack; });
    ASSERT_FALSE(kinds.empty());
    for (const std::string& kind : kinds) {
        player->health = 3;
        player->dead = false;
        const EnemyAI& source = *world.Templates().Get(kind).GetComponent<EnemyAI>();
        // Inside the band, and within the reach of a throw for the kinds that throw.
        const auto* thrower = source.Owner().GetComponent<ThrowingAction>();
        const float gap =
            thrower != nullptr ? source.moveRange + 0.5f : 0.5f * (source.moveRange + source.farRange);
        ASSERT_LT(gap, source.farRange) << kind;
        EnemyAI& enemy = Spawn(kind, {0.0f, 0.0f, gap});
        bool attacked = false;
        for (int i = 0; i < 60 * 8 && player->health == 3; ++i) {
            Frame();
            attacked = attacked || Anim(enemy).CurrentState().IsTag("Attacking");
        }
        EXPECT_TRUE(attacked) << kind;
        EXPECT_LT(player->health, 3) << kind << " hurts from " << gap << " m";
        EXPECT_FALSE(Agent(enemy).Enabled()) << kind << ": it stood its ground";
        world.Destroy(enemy.Owner());
        Step(2.0);  // the hero's protection and the last projectiles run out
    }
}

TEST_F(FarAttackTest, AShooterHidesWhatItLoosesAndTakesUpAnotherAfterAWhile) {
    // The shooters: the far kinds that loose a projectile they hold.
    const std::vector<std::string> shooters =
        Kinds([](const EnemyAI& ai) { return ai.farAttack && static_cast<bool>(ai.arrow); });
    ASSERT_FALSE(shooters.empty());
    for (const std::string& kind : shooters) {
        EnemyAI& enemy = Spawn(kind, {0.0f, 0.0f, 0.5f * (12.0f + 6.0f)});
        enemy.SetEnabled(false);
        Frame();
        Anim(enemy).SetTrigger(enemy.farAttackTrigger);
        bool hidden = false;
        for (int i = 0; i < 90 && !hidden; ++i) {
            Frame();
            hidden = !enemy.arrow->Owner().ActiveSelf();
        }
        EXPECT_TRUE(hidden) << kind;
        Step(1.3);
        EXPECT_TRUE(enemy.arrow->Owner().ActiveSelf()) << kind;
        world.Destroy(enemy.Owner());
        Step(1.5);
    }
}

}  // namespace
}  // namespace game::test
