#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "game/frontend/Guide.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

class GuideTest : public test::FlowFixture {
protected:
    Guide& Tutorial() { return *world.Find("GuideUI")->GetComponent<Guide>(); }
    static bool Shown(const engine::Ref<engine::UiButton>& button) {
        return button->Owner().ActiveInHierarchy();
    }
};

TEST_F(GuideTest, TheSceneOpensHiddenAndWaitsOnTheFirstButtonWithoutInput) {
    Open("Guide");
    Guide& guide = Tutorial();
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    EXPECT_FALSE(Shown(guide.ThrowButton));
    for (const auto& enemy : guide.enemies) EXPECT_FALSE(enemy->Owner().ActiveInHierarchy());
    Step(0.6);
    for (const auto& enemy : guide.enemies) EXPECT_TRUE(enemy->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    Step(30.0);
    EXPECT_TRUE(Shown(guide.hitGroundButton));
    EXPECT_FALSE(Shown(guide.ThrowButton));
    EXPECT_EQ(world.CurrentScene(), "Guide");
    EXPECT_FALSE(save.Saved().guided);
}

TEST_F(GuideTest, TheSecondButtonSavesAtOnceAndTheFirstLevelFollowsFromWhereverThePlayerWas) {
    Unlock(5);
    CrossScene* crossScene = nullptr;
    Open("Guide");
    crossScene = CrossScene::Instance();
    crossScene->setLevelWillLoad(4);  // opened from the shop of level 5
    Step(1.0);
    Guide& guide = Tutorial();
    ASSERT_TRUE(guide.hitGroundButton->Click());
    Step(0.45);
    EXPECT_FALSE(Shown(guide.ThrowButton));
    Step(0.1);
    EXPECT_TRUE(Shown(guide.ThrowButton));
    EXPECT_FALSE(Shown(guide.hitGroundButton));
    ASSERT_TRUE(guide.ThrowButton->Click());
    EXPECT_TRUE(save.Saved().guided) << "saved before the level loads";
    Step(2.4);
    EXPECT_EQ(world.CurrentScene(), "Guide");
    Step(0.2);
    EXPECT_EQ(world.CurrentScene(), "Loading");
    EXPECT_EQ(crossScene->currentLevelIndex, 0);
}

TEST_F(GuideTest, TheKeysOfTheTwoSkillsTapTheirButtons) {
    Open("Guide");
    Step(1.0);
    auto& input = world.GetService<engine::InputSystem>();
    const auto tap = [&](const char* key) {
        input.Press(key);
        world.Tick(kStep);
        input.Release(key);
        world.Tick(kStep);
    };
    tap("<Keyboard>/space");
    EXPECT_FALSE(save.Saved().guided) << "the throw's key does nothing while its button is hidden";
    tap("<Keyboard>/b");
    Step(0.6);
    EXPECT_TRUE(Shown(Tutorial().ThrowButton));
    tap("<Keyboard>/space");
    EXPECT_TRUE(save.Saved().guided);
}

}  // namespace
}  // namespace game
