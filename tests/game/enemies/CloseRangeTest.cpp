#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/GameSetup.h"
#include "game/content/HeroTemplate.h"
#include "game/content/Layers.h"
#include "game/enemies/EnemyAI.h"
#include "game/frontend/UiLooksFile.h"
#include "game/player/PlayerController.h"
#include "tests/game/support/EnemyKinds.h"

namespace game::test {
namespace {

// The close range of the hero's hit test, within which a swing spares him.
constexpr float kCloseRange = 1.6f;

// Records the touches of one enemy's swinging weapon on the hero, with how far from his feet the
// weapon's object was at each, as the hero's hit test measures it.
class SwingContacts : public engine::BehaviourOf<SwingContacts> {
public:
    const engine::Collider* weapon = nullptr;
    std::vector<float> ranges;
    void OnTriggerContact(engine::Collider& other) override {
        if (&other != weapon) return;
        ranges.push_back(glm::length(other.GetTransform().Position() - GetTransform().Position()));
    }
};

// The shipped hero on a floor at the origin, facing +z, and the shipped enemies, each made to
// swing at him by hand (its own decisions switched off) from a chosen spot.
class CloseRangeTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    CloseRangeTest() {
        RegisterContentTypes();
        UseUiLooks(engine::AssetPath("ui/looks.json"));
        world.GetService<engine::PhysicsWorld>().SetSettings(
            engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json")));
        LoadTemplateFiles(world, engine::AssetPath("templates"));
        {
            engine::World::BuildScope scope(world);
            engine::SceneObject& floor = world.CreateObject("Floor");
            floor.SetLayer(layers::kWalkable);
            floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<engine::BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        }
        engine::SceneObject& hero =
            world.Instantiate(world.Templates().Get(kHeroTemplate), engine::kVecZero, engine::kQuatIdentity);
        player = hero.GetComponent<PlayerController>();
        animator = hero.GetComponent<engine::Animator>();
        contacts = &hero.AddComponent<SwingContacts>();
        Frames(10);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(kStep);
            // The hero's own swings would stagger the enemy and cut its swing short.
            player->HideWeaponCollider();
        }
    }

    // An enemy of `kind` at `at`, facing the hero, deciding nothing for itself.
    EnemyAI& Place(const std::string& kind, const engine::Vec3& at) {
        EnemyAI& enemy = *world.Instantiate(world.Templates().Get(kind), at, engine::LookRotation(-at))
                              .GetComponent<EnemyAI>();
        enemy.SetEnabled(false);
        Frames(1);
        contacts->weapon = enemy.WeaponCollider.Get();
        contacts->ranges.clear();
        return enemy;
    }
    // One swing to its end (the clip and the blend back), with the hero's lives refilled first.
    void Swing(EnemyAI& enemy, const std::string& attack) {
        player->health = 3;
        player->dead = false;
        player->hurting = false;
        enemy.Owner().GetComponent<engine::Animator>()->SetTrigger(attack);
        Frames(120);
    }
    void Remove(EnemyAI& enemy) {
        world.Destroy(enemy.Owner());
        Frames(1);
    }
    static float StoppingDistance(const EnemyAI& enemy) {
        return enemy.Owner().GetComponent<engine::NavAgent>()->stoppingDistance;
    }

    engine::World world;
    PlayerController* player = nullptr;
    engine::Animator* animator = nullptr;
    SwingContacts* contacts = nullptr;
};

// From straight ahead and from a little to one side, at every distance out to where no swing
// reaches: every attack meets a hero who stands where the enemy stops to attack, and wherever a
// swing meets him its weapon lies within the close range the hero's hit test gives it.
TEST_F(CloseRangeTest, EverySwingOfEveryKindMeetsTheHeroWithinTheCloseRangeOfItsKind) {
    const std::vector<std::string> kinds = EnemyKinds(world);
    ASSERT_FALSE(kinds.empty());
    for (const std::string& kind : kinds) {
        const auto& ai = *world.Templates().Get(kind).GetComponent<EnemyAI>();
        for (const std::string& attack : ai.attacks) {
            float farthest = 0.0f;
            for (const float side : {0.0f, 0.3f}) {
                for (int step = 0; step <= 34; ++step) {
                    const float ahead = 0.6f + 0.1f * static_cast<float>(step);
                    EnemyAI& enemy = Place(kind, {side, 0.0f, ahead});
                    const float closeRange = std::max(kCloseRange, enemy.CloseRange(*enemy.WeaponCollider));
                    Swing(enemy, attack);
                    for (const float range : contacts->ranges) {
                        farthest = std::max(farthest, range);
                        EXPECT_LE(range, closeRange) << kind << " " << attack << " from " << ahead
                                                     << " m ahead, " << side << " m aside";
                    }
                    if (side == 0.0f && std::abs(ahead - StoppingDistance(enemy)) < 0.05f) {
                        EXPECT_FALSE(contacts->ranges.empty())
                            << kind << " " << attack << " from where it stops";
                    }
                    Remove(enemy);
                }
            }
            std::printf("%s %s: farthest %.2f m\n", kind.c_str(), attack.c_str(), farthest);
        }
    }
}

// What the close-range rule is for: a swing that meets the hero at close quarters spares him
// while its enemy staggers or dies and while he swings or casts himself. It holds for every kind,
// the rider's and the boss's long swings too.
TEST_F(CloseRangeTest, ASwingSparesTheHeroWhileItsEnemyStaggersOrDiesOrWhileHeSwingsOrCasts) {
    struct Case {
        const char* name;
        bool enemyHurt;
        bool enemyDead;
        const char* heroState;  // the hero's state while the enemy's weapon is on, or nullptr
        bool hurts;
    };
    const Case cases[] = {{"nothing", false, false, nullptr, true},
                          {"the enemy staggers", true, false, nullptr, false},
                          {"the enemy dies", false, true, nullptr, false},
                          {"the hero swings", false, false, "Attack1", false},
                          {"the hero casts", false, false, "Lightning", false}};
    for (const std::string& kind : EnemyKinds(world)) {
        const auto& ai = *world.Templates().Get(kind).GetComponent<EnemyAI>();
        for (const std::string& attack : ai.attacks) {
            for (const Case& c : cases) {
                EnemyAI& enemy = Place(kind, {0.0f, 0.0f, StoppingDistance(ai)});
                player->health = 3;
                player->dead = false;
                player->hurting = false;
                enemy.Owner().GetComponent<engine::Animator>()->SetTrigger(attack);
                for (int f = 0; f < 120 && !enemy.WeaponCollider->Enabled(); ++f) Frames(1);
                ASSERT_TRUE(enemy.WeaponCollider->Enabled()) << kind << " " << attack;
                enemy.hurting = c.enemyHurt;
                enemy.death = c.enemyDead;
                for (int f = 0; f < 30; ++f) {
                    // Held in the state for as long as the swing may take to meet him.
                    if (c.heroState != nullptr && animator->CurrentState().name != c.heroState)
                        animator->Play(c.heroState);
                    Frames(1);
                }
                EXPECT_FALSE(contacts->ranges.empty()) << kind << " " << attack << ", " << c.name;
                EXPECT_EQ(player->health, c.hurts ? 2 : 3) << kind << " " << attack << ", " << c.name;
                Remove(enemy);
            }
        }
    }
}

}  // namespace
}  // namespace game::test
