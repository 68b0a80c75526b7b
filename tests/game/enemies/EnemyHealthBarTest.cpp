#include "game/enemies/EnemyHealthBar.h"

#include "tests/game/enemies/EnemyFixture.h"
#include "tests/game/support/EnemyKinds.h"

namespace game::test {
namespace {

using EnemyHealthBarTest = EnemyFixture;

// A bar shown by a hit in the middle of a frame (a trigger contact) is already square to the
// view when that frame is drawn: an enemy turned away never shows it as a tilted strip, and a
// fill that stays is never an empty one.
TEST_F(EnemyHealthBarTest, ABarShownByASlamFacesTheViewInTheFrameItAppears) {
    float x = -14.0f;
    for (const std::string& kind : Kinds()) {
        engine::SceneObject& enemy = world.Instantiate(world.Templates().Get(kind), {x += 4.0f, 0.0f, 6.0f},
                                                       engine::Euler(0.0f, 120.0f, 0.0f));
        auto* fill = enemy.GetComponentInChildren<EnemyHealthBar>(true);
        ASSERT_NE(fill, nullptr) << kind;
        engine::Transform& bar = *fill->GetTransform().Parent();
        auto& ai = *enemy.GetComponent<EnemyAI>();
        Frame();
        ASSERT_FALSE(bar.Owner().ActiveInHierarchy()) << kind;
        ai.health = ai.originalHealth + 2;  // the slam hurts without killing, whatever the kind
        Strike(ai, "HitGroundWeapon");
        Frame();  // the contact shows the bar; this is the frame that is drawn next
        ASSERT_TRUE(bar.Owner().ActiveInHierarchy()) << kind << ": the slam shows the bar";
        EXPECT_NEAR(glm::dot(bar.Forward(), engine::Vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-4f) << kind;
        EXPECT_NEAR(glm::dot(bar.Up(), engine::Vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-4f) << kind;
        EXPECT_GT(fill->FillAmount(), 0.0f) << kind;
        EXPECT_GT(fill->GetTransform().LocalScale().x, 0.0f) << kind;
    }
}

}  // namespace
}  // namespace game::test
