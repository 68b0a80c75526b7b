// The hammer throw with the shipped hero and the shipped enemies: the hammer's real head, the
// real throw pose and every enemy kind's body.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/AssetPath.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/Constants.h"
#include "game/enemies/EnemyAI.h"
#include "game/player/PlayerController.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/game/support/EnemyKinds.h"
#include "tests/game/support/TempSave.h"

namespace game::test {
namespace {

// The shipped hero at the origin facing +z on a wide floor, with the game's layer matrix.
class HammerThrowContentTest : public ContentFixture {
protected:
    HammerThrowContentTest() {
        world.GetService<engine::PhysicsWorld>().SetSettings(
            engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json")));
        {
            engine::World::BuildScope scope(world);
            engine::SceneObject& floor = world.CreateObject("Floor");
            floor.SetLayer(layers::kWalkable);
            floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            floor.AddComponent<engine::BoxCollider>().size = {80.0f, 1.0f, 80.0f};
        }
        hero = Spawn(kHeroTemplate).GetComponent<PlayerController>();
        Step(0.2);  // standing on the floor, the hammer's rest pose captured
    }

    // An enemy of the kind standing with its body `range` metres ahead of the hero's middle,
    // facing it. With no navigation mesh it stays where it is put, and it never attacks, so
    // nothing switches the hammer's volume off in flight.
    EnemyAI& Enemy(const std::string& kind, float range) {
        engine::SceneObject& enemy = Spawn(kind.c_str(), {0.0f, 0.0f, range + 5.0f});
        enemy.GetTransform().SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
        auto* ai = enemy.GetComponent<EnemyAI>();
        ai->nextAttackTime = 1e9f;
        Step(kStep);
        // Moved so that its nearest face, wherever its colliders put it, stands at range.
        const auto face = world.GetService<engine::PhysicsWorld>().Raycast(
            hero->GetTransform().Position() + hero->controller->center, engine::kVecForward, 40.0f,
            layers::kEnemyMask);
        EXPECT_TRUE(face.has_value()) << kind;
        if (face) enemy.GetTransform().SetPosition({0.0f, 0.0f, range + 5.0f - (face->point.z - range)});
        Step(kStep);
        return *ai;
    }

    testing::TempSave save;
    PlayerController* hero = nullptr;
};

// The fan aims at the body's near face at the height of the hero's middle; the hammer's head,
// 0.84 m up the handle from the grip, must reach that point, not pass over it.
TEST_F(HammerThrowContentTest, AThrownHammerStrikesEveryEnemyKindNearAndFarAndIsCaught) {
    const std::vector<std::string> kinds = EnemyKinds(world);
    ASSERT_FALSE(kinds.empty());
    for (const std::string& kind : kinds) {
        for (const float range : {1.0f, 3.0f, 6.0f, 10.0f}) {
            SCOPED_TRACE(kind + " at " + std::to_string(range) + " m");
            EnemyAI& enemy = Enemy(kind, range);
            const int health = enemy.health;
            hero->ThrowHammer();
            for (int i = 0; i < 60 && !hero->hammerSpinning; ++i) Step(kStep);
            ASSERT_TRUE(hero->hammerSpinning) << "the throw state released the hammer";
            const engine::BoxCollider& volume = *hero->weaponCollider;
            float nearest = 100.0f;  // from the aimed point to the volume, while it is on
            for (int i = 0; i < 300 && hero->hammerSpinning; ++i) {
                if (volume.Enabled())
                    nearest = std::min(
                        nearest, glm::distance(volume.ClosestPoint(hero->endPosition), hero->endPosition));
                Step(kStep);
            }
            EXPECT_LT(nearest, 1e-3f) << "the head reached the point the fan aimed at";
            EXPECT_LE(enemy.health, health - Constants::damageHammer) << "struck by the flying hammer";
            EXPECT_FALSE(hero->hammerSpinning) << "caught";
            EXPECT_TRUE(hero->HammerAtRest());
            world.Destroy(enemy.Owner());
            Step(1.0);
        }
    }
}

// Every kind, the small skirmisher and the tall bosses too, stands where the hero's swings and
// slam land: each swing of the combo takes 1 health from a kind a step ahead of him, the slam 2.
TEST_F(HammerThrowContentTest, EachSwingOfTheComboAndTheSlamStrikeEveryEnemyKind) {
    engine::Animator& animator = *hero->Owner().GetComponent<engine::Animator>();
    struct Blow {
        const char* trigger;
        int damage;
    };
    const Blow blows[] = {{"Attack1", 1}, {"Attack2", 1}, {"Attack3", 1},
                          {"Attack4", 1}, {"Attack5", 1}, {"HitGround", Constants::damageHammer}};
    for (const std::string& kind : EnemyKinds(world)) {
        for (const Blow& blow : blows) {
            SCOPED_TRACE(kind + " " + blow.trigger);
            EnemyAI& enemy = Enemy(kind, 0.8f);
            enemy.health = enemy.originalHealth + Constants::damageHammer;  // struck, never killed
            const int health = enemy.health;
            ASSERT_TRUE(animator.SetTrigger(blow.trigger));
            Step(1.5);
            EXPECT_EQ(enemy.health, health - blow.damage);
            world.Destroy(enemy.Owner());
            Step(0.3);
        }
    }
}

}  // namespace
}  // namespace game::test
