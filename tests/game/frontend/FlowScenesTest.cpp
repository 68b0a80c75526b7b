#include <gtest/gtest.h>

#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

// Every scene that the game opens by name along its flow. A name the build lacks
// makes the engine refuse the load: a player who wins the last level would be left in the battle.
constexpr const char* kOpenedByName[] = {"Guide", "Menu", "Loading", "Level", "CutScene"};

class FlowScenesTest : public test::FlowFixture {};

TEST_F(FlowScenesTest, EverySceneTheFlowOpensByNameIsInTheBuildAndBuilds) {
    world.LoadNow(FirstScene());
    for (const char* name : kOpenedByName) {
        SCOPED_TRACE(name);
        EXPECT_NE(world.Scenes().Find(name), nullptr);
        if (world.Scenes().Find(name) == nullptr) continue;
        EXPECT_NO_THROW(world.LoadNow(name));
        EXPECT_EQ(world.CurrentScene(), name);
    }
}

}  // namespace
}  // namespace game
