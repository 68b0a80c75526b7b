/*
 * Checks the enemy templates directly, without placing copies or ticking the world: layer,
 * capsule, joints, weapon and the marker above the head. The joint paths are spelled out because a
 * renamed joint no longer matches its path. CapsuleTop gives the heights used for the marker and
 * for comparing the boss with a grunt.
 */
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/BlobShadow.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

using EnemyModelsTest = ContentFixture;

// Height of the capsule's top in the enemy's own space: a centre at 0.9 with height 1.8 gives 1.8.
// Without a capsule it is 0.
float CapsuleTop(const engine::SceneObject& enemy) {
    const auto* capsule = enemy.GetComponent<engine::CapsuleCollider>();
    return capsule == nullptr ? 0.0f : capsule->center.y + 0.5f * capsule->height;
}

TEST_F(EnemyModelsTest, EachEnemyStandsOnItsFeetOnTheEnemyLayerWithItsJointsAndWeapon) {
    for (const char* name : {kGruntTemplate, kAxeThrowerTemplate, kShieldBearerTemplate, kBossTemplate}) {
        const engine::SceneObject& enemy = world.Templates().Get(name);
        EXPECT_EQ(enemy.Layer(), layers::kEnemy) << name;
        const auto* capsule = enemy.GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr) << name;
        EXPECT_FALSE(capsule->isTrigger) << name;
        EXPECT_NEAR(capsule->center.y - 0.5f * capsule->height, 0.0f, 1e-4f) << name << ": origin at the feet";
        EXPECT_EQ(enemy.GetComponent<engine::CharacterMover>(), nullptr) << name;
        EXPECT_EQ(enemy.GetComponent<engine::Behaviour>(), nullptr) << name << ": no behaviour yet";
        EXPECT_NE(enemy.GetComponent<engine::BlobShadow>(), nullptr) << name;
        for (const char* joint : {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL/ForearmL/HandL",
                                  "Hips/Torso/ArmR/ForearmR/HandR", "Hips/LegL/ShinL", "Hips/LegR/ShinR"}) {
            EXPECT_NE(enemy.FindChild(joint), nullptr) << name << ": " << joint;
        }
        // Either hand may hold the weapon, but it must be named Weapon.
        const bool armed = enemy.FindChild("Hips/Torso/ArmR/ForearmR/HandR/Weapon") != nullptr ||
                           enemy.FindChild("Hips/Torso/ArmL/ForearmL/HandL/Weapon") != nullptr;
        EXPECT_TRUE(armed) << name;
        const engine::SceneObject* head = enemy.FindChild("HeadPos");
        ASSERT_NE(head, nullptr) << name;
        EXPECT_GT(head->GetTransform().LocalPosition().y, CapsuleTop(enemy)) << name << ": the point is above the head";
    }
    // The loop's assertions have already shown that both capsules exist, so this does not divide
    // by a missing one's 0. A grunt of 1.8 and a boss of 3.6 give 2.
    const float ratio = CapsuleTop(world.Templates().Get(kBossTemplate)) / CapsuleTop(world.Templates().Get(kGruntTemplate));
    EXPECT_GT(ratio, 1.8f) << "the boss is twice a grunt's size";
    EXPECT_LT(ratio, 2.4f);
}

}  // namespace
}  // namespace game::test
