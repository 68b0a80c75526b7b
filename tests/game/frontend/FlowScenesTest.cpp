#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/AssetPath.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

class FlowScenesTest : public test::FlowFixture {};

// Every scene file is registered and builds, those the flow opens by name among them: a name the
// build lacks makes the engine refuse the load, and a player who wins the last level would be
// left in the battle.
TEST_F(FlowScenesTest, EverySceneFileIsRegisteredAndBuildsAndTheFlowsScenesAreAmongThem) {
    world.LoadNow(FirstScene());
    const std::vector<std::string> files = SceneFileNames(engine::AssetPath("scenes"));
    for (const std::string& name : ScenesOpenedByName())
        EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        EXPECT_NE(world.Scenes().Find(name), nullptr);
        if (world.Scenes().Find(name) == nullptr) continue;
        EXPECT_NO_THROW(world.LoadNow(name));
        EXPECT_EQ(world.CurrentScene(), name);
    }
}

}  // namespace
}  // namespace game
