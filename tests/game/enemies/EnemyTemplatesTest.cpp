#include <algorithm>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "game/data/LevelCatalogue.h"
#include "game/enemies/EnemyHealthBar.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/game/support/EnemyKinds.h"

namespace game::test {
namespace {

using EnemyTemplatesTest = EnemyFixture;

// Counts the enemy weapons that touch the object it is on.
class WeaponContacts : public engine::BehaviourOf<WeaponContacts> {
public:
    int count = 0;
    void OnTriggerContact(engine::Collider& other) override {
        count += other.Owner().Tag() == "EnemyWeapon" ? 1 : 0;
    }
};

constexpr int kEnemyLayer = 11;
constexpr int kEnemyWeaponLayer = 13;

TEST_F(EnemyTemplatesTest, EveryKindIsWiredForBattle) {
    const std::vector<std::string> kinds = Kinds();
    // Every enemy the levels send is one of them.
    const LevelCatalogue catalogue = LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"));
    for (const LevelConfigProperties& level : catalogue.levelConfig->levels) {
        std::vector<engine::TemplateRef> sent = level.enemyPrefabs;
        sent.insert(sent.end(), level.throwEnemyPrefabs.begin(), level.throwEnemyPrefabs.end());
        if (level.bossPrefab.IsSet()) sent.push_back(level.bossPrefab);
        for (const engine::TemplateRef& kind : sent)
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind.Name()), kinds.end()) << kind.Name();
    }
    for (const std::string& kind : kinds) {
        const engine::SceneObject& root = world.Templates().Get(kind);
        const auto* ai = root.GetComponent<EnemyAI>();
        ASSERT_NE(ai, nullptr) << kind;
        EXPECT_EQ(root.Layer(), kEnemyLayer) << kind;
        EXPECT_GE(ai->health, 1) << kind;
        EXPECT_FALSE(ai->attacks.empty()) << kind;
        ASSERT_TRUE(ai->WeaponCollider) << kind;
        const engine::SceneObject& weapon = ai->WeaponCollider->Owner();
        EXPECT_EQ(weapon.Tag(), "EnemyWeapon") << kind;
        EXPECT_EQ(weapon.Layer(), kEnemyWeaponLayer) << kind;
        EXPECT_TRUE(ai->WeaponCollider->isTrigger) << kind;
        EXPECT_FALSE(ai->WeaponCollider->Enabled()) << kind << ": only swings switch it on";
        EXPECT_TRUE(ai->hitEffect) << kind;
        ASSERT_TRUE(ai->healthBar) << kind;
        EXPECT_FALSE(ai->healthBar->GetTransform().Parent()->Owner().ActiveSelf())
            << kind << ": hidden until hurt";
        ASSERT_TRUE(ai->headPos) << kind;
        const auto* body = root.GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(body, nullptr) << kind;
        EXPECT_GT(ai->headPos->LocalPosition().y, body->center.y + 0.5f * body->height)
            << kind << ": above the head";
    }
    EXPECT_TRUE(world.Templates().Get("Boss").GetComponent<EnemyAI>()->bodySlamEffect);
}

// Every attack of every kind plays in a state tagged "Attacking" that switches the weapon on and
// off again; a hit in mid-swing switches it off at once, so no weapon is left live.
TEST_F(EnemyTemplatesTest, EveryAttackSwingsItsWeaponOnAndOffAndAHitEndsTheSwing) {
    for (const std::string& kind : Kinds()) {
        EnemyAI& enemy = Spawn(kind, {0.0f, 0.0f, 20.0f});
        enemy.SetEnabled(false);  // the test, not the enemy, decides
        Frame();
        for (const std::string& attack : enemy.attacks) {
            ASSERT_TRUE(Anim(enemy).SetTrigger(attack)) << kind << " " << attack;
            bool tagged = false, on = false;
            for (int i = 0; i < 180; ++i) {
                Frame();
                tagged = tagged || Anim(enemy).CurrentState().IsTag("Attacking");
                on = on || enemy.WeaponCollider->Enabled();
            }
            EXPECT_TRUE(tagged) << kind << " " << attack;
            EXPECT_TRUE(on) << kind << " " << attack;
            EXPECT_FALSE(enemy.WeaponCollider->Enabled()) << kind << " " << attack;
            EXPECT_EQ(StateOf(enemy), "Idle") << kind << " " << attack;

            Anim(enemy).SetTrigger(attack);
            for (int i = 0; i < 180 && !enemy.WeaponCollider->Enabled(); ++i) Frame();
            ASSERT_TRUE(enemy.WeaponCollider->Enabled()) << kind << " " << attack;
            Anim(enemy).SetTrigger("Damage");
            Step(0.1);
            EXPECT_FALSE(enemy.WeaponCollider->Enabled()) << kind << " " << attack << ": hit mid-swing";
            Step(1.0);
        }
        world.Destroy(enemy.Owner());
        Frame();
    }
}

// Enemies appear up to 23 m ahead (39 m when the hero stands higher): each kind that fights only
// at close quarters must walk up to a hero who waits, and start swinging. A kind with a far
// attack holds its ground until the hero comes within its chase radius, and then does the same.
TEST_F(EnemyTemplatesTest, EveryKindComesForAHeroWhoStandsStillAndStrikesIt) {
    auto& body = player->Owner().AddComponent<engine::CapsuleCollider>();
    body.radius = 0.35f;
    body.height = 1.8f;
    body.center = {0.0f, 0.9f, 0.0f};
    auto& struck = player->Owner().AddComponent<WeaponContacts>();
    for (const std::string& kind : Kinds()) {
        // The hero takes real hits: each kind meets him with all his lives, as a battle's first enemy would.
        player->health = 3;
        player->dead = false;
        const bool far = world.Templates().Get(kind).GetComponent<EnemyAI>()->farAttack;
        EnemyAI& enemy = Spawn(kind, {1.0f, 0.0f, far ? 5.0f : 23.0f});
        if (far) {
            enemy.farAttack = false;  // the far attacks have tests of their own
        } else {
            EXPECT_GE(enemy.moveRange, 39.0f) << kind;
        }
        Step(far ? 0.5 : 3.0);
        EXPECT_EQ(StateOf(enemy), "Walk") << kind;
        // Up close: a kind that also attacks from afar (a charge) comes on afterwards.
        bool attacked = false;
        for (int i = 0; i < 60 * 20 && !attacked; ++i) {
            Frame();
            attacked = Anim(enemy).CurrentState().IsTag("Attacking") &&
                       enemy.distance <= Agent(enemy).stoppingDistance + 0.3f;
        }
        EXPECT_TRUE(attacked) << kind;
        EXPECT_LE(enemy.distance, Agent(enemy).stoppingDistance + 0.3f) << kind;
        struck.count = 0;
        Step(2.0 * enemy.attackRate);
        EXPECT_GE(struck.count, 1) << kind << ": its swings reach the hero";
        world.Destroy(enemy.Owner());
        Frame();
    }
}

// Every kind takes the hero's blows as the rules say, whatever its size: a swing of the hammer
// costs 1, the slam 2, and lightning 3 a strike, so that enough strikes always kill it.
TEST_F(EnemyTemplatesTest, EveryKindIsHurtBySwingAndSlamAndKilledByLightning) {
    AddController();
    float x = -20.0f;
    for (const std::string& kind : EnemyKinds(world)) {
        EnemyAI& enemy = Spawn(kind, {x += 5.0f, 0.0f, 20.0f});
        Frame();
        enemy.health = enemy.originalHealth + 3;  // the swing and the slam must not kill a weak kind
        const int start = enemy.health;
        world.Destroy(Strike(enemy, "PlayerWeapon"), 0.1f);
        Step(0.1);
        EXPECT_EQ(enemy.health, start - 1) << kind << ": a swing";
        Step(enemy.hurtingTime);
        world.Destroy(Strike(enemy, "HitGroundWeapon"), 0.1f);
        Step(0.1);
        EXPECT_EQ(enemy.health, start - 3) << kind << ": the slam";
        for (int strike = 0; strike < 10 && !enemy.death; ++strike) {
            Step(enemy.hurtingTime);
            enemy.Shocking();
        }
        EXPECT_TRUE(enemy.death) << kind << ": lightning";
        Step(0.3);
        EXPECT_EQ(StateOf(enemy), "Shocking") << kind;
    }
}

}  // namespace
}  // namespace game::test
