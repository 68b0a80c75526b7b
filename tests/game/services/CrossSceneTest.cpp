/*
 * Checks the object that carries the chosen level from one scene to the next, against a catalogue
 * of three entries. Tests build it in code or load it from a content file, select levels by index
 * and compare its pointers with the catalogue's entries. Selection works at once, while the level
 * count and the ads manager are filled in by the first tick. The first object created becomes the
 * shared instance, and later ones give way to it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "game/data/LevelCatalogue.h"
#include "game/services/CrossScene.h"
#include "game/services/ServiceComponents.h"

namespace game {
namespace {

// Ends in a slash because the tests append relative paths directly.
const std::string kFixtures = std::string{KELM_SOURCE_DIR} + "/tests/game/";

// Stands in for the ads manager: the cross-scene state finds it by its registered name.
class FakeAds : public engine::BehaviourOf<FakeAds> {};

class CrossSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterServiceComponents();
        engine::ComponentRegistry::Instance().Register<FakeAds>("AdsManager");
        // Entries 0 and 2 share layout 0; entry 1 has layout 1.
        catalogue = LevelCatalogue::Load(kFixtures + "data/fixtures/catalogue.json");
    }

    // A root object carrying a cross-scene state (and an ads manager), built as a scene builds it.
    CrossScene& Make(const char* name) {
        engine::World::BuildScope scope(world);
        engine::SceneObject& object = world.CreateObject(name);
        CrossScene& cross = object.AddComponent<CrossScene>();
        cross.UseCatalogue(catalogue);
        // Sits on the same object but is added after the state, which looks it up later, in Start.
        object.AddComponent<FakeAds>();
        return cross;
    }

    engine::World world;
    LevelCatalogue catalogue;
};

TEST_F(CrossSceneTest, SelectingResolvesTheEntryItsLayoutAndTheLastFlag) {
    CrossScene& cross = Make("Keeper");
    cross.setLevelWillLoad(2);
    EXPECT_EQ(cross.currentLevelIndex, 2);
    EXPECT_EQ(cross.configProperties, &cross.levelConfig->levels[2]);
    EXPECT_TRUE(cross.isLastLevel);
    // Kept to compare identity and not content: selecting entry 0 later must lead to this very
    // object and not to an equal copy.
    const LevelProperties* shared = cross.levelProperties;
    EXPECT_EQ(shared, &cross.levelData->levels[0]);

    cross.setLevelWillLoad(1);
    EXPECT_FALSE(cross.isLastLevel);
    EXPECT_EQ(cross.levelProperties, &cross.levelData->levels[1]);

    cross.setLevelWillLoad(0);
    EXPECT_FALSE(cross.isLastLevel);
    EXPECT_EQ(cross.levelProperties, shared) << "entries 0 and 2 share one layout object";
}

TEST_F(CrossSceneTest, AnIndexOutsideTheCatalogueLeavesTheSelectionHalfMade) {
    CrossScene& cross = Make("Keeper");
    cross.setLevelWillLoad(1);
    const LevelConfigProperties* before = cross.configProperties;
    // Valid indices are 0 to 2. The index is stored before the lookup throws, so afterwards
    // currentLevelIndex is 3 while configProperties still points at entry 1. Code that catches the
    // exception must select a valid level before using the two together.
    EXPECT_THROW(cross.setLevelWillLoad(3), std::out_of_range);
    EXPECT_EQ(cross.currentLevelIndex, 3);
    EXPECT_EQ(cross.configProperties, before);
    EXPECT_THROW(cross.setLevelWillLoad(-1), std::out_of_range);
}

TEST_F(CrossSceneTest, StartCountsTheLevelsAndTakesTheAdsManager) {
    CrossScene& cross = Make("Keeper");
    cross.setLevelWillLoad(1);  // selecting does not wait for Start
    EXPECT_EQ(cross.levelCount, 0);
    EXPECT_EQ(cross.adsManager.Get(), nullptr);
    // The first tick runs Start, which fills both values that were still empty above.
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(cross.levelCount, 3);
    EXPECT_EQ(cross.AdsManagerAs<FakeAds>(), cross.Owner().GetComponent<FakeAds>());
    EXPECT_NE(cross.adsManager.Get(), nullptr);
}

TEST_F(CrossSceneTest, TheFirstInstanceAndItsSelectionOutliveLaterScenes) {
    CrossScene* built = nullptr;
    // This runs again when Start is reloaded and then leaves built pointing at the duplicate, so
    // the test uses first from the initial load onwards.
    world.Scenes().Register({"Start", [&](engine::World&) { built = &Make("Keeper"); }, {}});
    world.Scenes().Register({"Menu",
                             [&](engine::World& w) {
                                 Make("Keeper copy");
                                 w.CreateObject("Menu thing");
                             },
                             {}});
    world.LoadNow("Start");
    CrossScene* first = CrossScene::Instance();
    ASSERT_EQ(first, built);
    first->setLevelWillLoad(2);
    world.Tick(1.0 / 60.0);

    world.LoadNow("Menu");
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(CrossScene::Instance(), first);
    EXPECT_TRUE(first->Owner().IsAlive());
    EXPECT_EQ(first->currentLevelIndex, 2);
    EXPECT_TRUE(first->isLastLevel);
    EXPECT_EQ(world.Find("Keeper copy"), nullptr) << "the copy destroys its own object";
    // An ordinary object of the new scene is present, which shows that the load took place and
    // that only the duplicate was removed.
    EXPECT_NE(world.Find("Menu thing"), nullptr);

    world.LoadNow("Start");
    EXPECT_EQ(CrossScene::Instance(), first);
    // No tick follows this load, so the duplicate must already be missing from the roots. Menu
    // thing went with its scene, which leaves the first Keeper alone.
    EXPECT_EQ(world.Roots().size(), 1u);
}

TEST_F(CrossSceneTest, ContentNamesTheCatalogueBesideTheSceneFile) {
    engine::ContentLoader loader(world);
    // UseCatalogue is not called on this object, so its catalogue has to come from what the scene
    // file names.
    const auto roots = loader.LoadObjects(kFixtures + "services/fixtures/start-scene.json");
    ASSERT_EQ(roots.size(), 1u);
    CrossScene* cross = roots[0]->GetComponent<CrossScene>();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(CrossScene::Instance(), cross);
    ASSERT_TRUE(cross->levelConfig);
    EXPECT_EQ(cross->levelConfig->levels.size(), 3u);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(cross->levelCount, 3);
    EXPECT_NE(cross->AdsManagerAs<FakeAds>(), nullptr);
}

}  // namespace
}  // namespace game
