/*
 * Checks how a JSON scene file becomes a registered scene, and how that scene comes up by a direct
 * load or a background load. Most tests write files into a temporary folder that SetUp makes the
 * asset root, register them through SceneFromFile, and then load and tick the world. Errors are
 * compared as text, because the message carries the file and the JSON path. The asset root is
 * global state, so TearDown puts the game's own folder back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/CameraFollow.h"
#include "game/content/GameSetup.h"
#include "game/content/Layers.h"
#include "game/content/LevelScene.h"
#include "game/content/SceneFile.h"
#include "game/frontend/UiLooksFile.h"
#include "tests/engine/platform/TempFolder.h"

namespace game::test {
namespace {

// Scene files in a temporary asset folder.
class SceneFileTest : public ::testing::Test {
protected:
    // The order matters: the UI looks are read from the game's assets, so this must happen before
    // the asset root moves to the temporary folder, which has no ui/looks.json.
    void SetUp() override {
        RegisterContentTypes();
        UseUiLooks(engine::AssetPath("ui/looks.json"));
        engine::SetAssetRoot(folder.Path());
    }
    void TearDown() override { engine::SetAssetRoot(gameAssets); }
    void WriteScene(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.Path() / "scenes");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a load on the next line reads the whole text.
        std::ofstream(folder.Path() / "scenes" / (name + ".json")) << text;
    }
    // Only ContentError is turned into text; another exception type escapes and fails the test.
    // When nothing is thrown, the returned "no error" contains none of the fragments the callers
    // search for, so their checks fail too.
    std::string ErrorOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "no error";
    }

    // Initialised while the fixture is constructed, before SetUp changes the root, so it holds the
    // folder that TearDown restores.
    const std::filesystem::path gameAssets = engine::AssetRoot();
    kelm_test::TempFolder folder;
    engine::World world;
};

TEST_F(SceneFileTest, TheFilesObjectsComeUpAndTheStepSeesThemBeforeAnyStarts) {
    WriteScene("Yard", R"({"objects": [{"name": "Gate"}, {"name": "Lamp", "position": [0, 3, 0]}]})");
    std::vector<std::string> seen;
    // The callback receives the world being loaded and the root objects in the order of the file,
    // Gate before Lamp.
    world.Scenes().Register(
        SceneFromFile("Yard", [&](engine::World& w, const std::vector<engine::SceneObject*>& roots) {
            EXPECT_EQ(&w, &world);
            for (const engine::SceneObject* root : roots) seen.push_back(root->Name());
        }));
    world.LoadNow("Yard");
    EXPECT_EQ(seen, (std::vector<std::string>{"Gate", "Lamp"}));
    ASSERT_NE(world.Find("Lamp"), nullptr);
    EXPECT_FLOAT_EQ(world.Find("Lamp")->GetTransform().Position().y, 3.0f);
}

TEST_F(SceneFileTest, AMalformedFileStopsTheRegistrationAndABadObjectLeavesNothingBehind) {
    WriteScene("Broken", R"({"objects": [)");
    const std::string file = (folder.Path() / "scenes" / "Broken.json").string();
    // Text that does not parse fails as soon as SceneFromFile is called, before there is anything
    // to register. The error sits at the document's root, hence the path "/".
    EXPECT_NE(ErrorOf([] { SceneFromFile("Broken"); }).find(file + ": at /: malformed JSON"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { SceneFromFile("Missing"); }).find("Missing.json"), std::string::npos);

    WriteScene("Bad",
               R"({"objects": [{"name": "Gate"}, {"name": "Lamp", "components": [{"type": "Lantern"}]}]})");
    // This file is well-formed JSON, so registering it succeeds; the unknown component type comes
    // to light only when the load builds the objects. Lamp is the second object, hence /objects/1.
    world.Scenes().Register(SceneFromFile("Bad"));
    EXPECT_NE(ErrorOf([&] { world.LoadNow("Bad"); }).find("Bad.json: at /objects/1/components/0/type"),
              std::string::npos);
    // Gate precedes the faulty Lamp in the file, so a load that kept what it had built so far
    // would leave a count of 1 here, not 0.
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// A background load prepares the scene as its file stands now: edited since start-up, the
// edit comes up; broken since, the registered objects do.
TEST_F(SceneFileTest, ABackgroundLoadBuildsTheFileAsItNowStandsOrAsRegisteredWhenItNoLongerParses) {
    // Makes the world wait for the preparation, so that a single tick is enough to finish the load
    // and the test does not depend on thread timing.
    world.SetWaitForPreparation(true);
    WriteScene("Yard", R"({"objects": [{"name": "Gate"}]})");
    world.Scenes().Register(SceneFromFile("Yard"));
    // Overwrites the file after registration: the registered document still says Gate while the
    // disk says NewGate, so the object that comes up shows which of the two was used.
    WriteScene("Yard", R"({"objects": [{"name": "NewGate"}]})");
    auto load = world.LoadInBackground("Yard", true);
    world.Tick(1.0 / 60.0);
    ASSERT_TRUE(load->IsDone());
    EXPECT_NE(world.Find("NewGate"), nullptr);

    // The file is now cut short. The direct load first replaces NewGate with Gate; the background
    // load after it must then fall back to the registered objects instead of failing.
    WriteScene("Yard", R"({"objects": [)");
    world.LoadNow("Yard");  // from the registered document again
    ASSERT_NE(world.Find("Gate"), nullptr);
    load = world.LoadInBackground("Yard", true);
    world.Tick(1.0 / 60.0);
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(world.Find("Gate"), nullptr);
}

// The clip a scene plays is read during the preparation: the build finds it in the cache even
// once its file is gone.
TEST_F(SceneFileTest, ABackgroundLoadReadsTheScenesClipsAheadInStepsTheBarCanShow) {
    const std::filesystem::path clips = folder.Path() / "clips";
    std::filesystem::create_directories(clips);
    std::filesystem::copy_file(KELM_SOURCE_DIR "/tests/fixtures/audio/ramp.wav", clips / "ramp.wav");
    world.GetService<engine::Audio>().SetClipFolder(clips);
    world.SetWaitForPreparation(true);
    WriteScene("Hall",
               R"({"objects": [{"name": "Band", "components": [{"type": "SoundPlayer", "clip": "ramp"}]},
                                      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                                        {"name": "Title", "components": [{"type": "UiRect"}, {"type": "UiText", "text": "Hall", "fontSize": 41}]}]}]})");
    world.Scenes().Register(SceneFromFile("Hall"));
    // Passing false holds the scene back once it is prepared. That gives the test a point between
    // preparation and build at which it can delete the clip's file.
    auto load = world.LoadInBackground("Hall", false);
    world.Tick(1.0 / 60.0);
    ASSERT_TRUE(load->IsPrepared());
    std::vector<std::string> steps;
    for (const engine::PrepareStepTime& step : load->StepTimes()) steps.push_back(step.name);
    // The steps must come in exactly this order. The scene holds a sound player and a text so that
    // both "sounds" and "fonts" have something to prepare.
    EXPECT_EQ(steps, (std::vector<std::string>{"read", "parse", "sounds", "fonts"}));
    // With the file gone, the build can get the clip only from what the preparation read; the 80
    // frames checked below show that it is the real sound and not an empty one.
    std::filesystem::remove(clips / "ramp.wav");
    load->SetAllowActivation(true);
    world.Tick(1.0 / 60.0);
    ASSERT_TRUE(load->IsDone());
    const auto* band = world.Find("Band")->GetComponent<engine::SoundPlayer>();
    ASSERT_NE(band->clip, nullptr);
    EXPECT_EQ(band->clip->FrameCount(), 80u);
}

// The game's own battle scene: its parts find each other and the layers the pieces use.
TEST_F(SceneFileTest, TheBattleSceneWiresTheCameraAndTheNavigationToTheGamesOwnParts) {
    // Undoes the redirection made by SetUp, since this test loads the battle scene from the game's
    // own files.
    engine::SetAssetRoot(gameAssets);
    RegisterGame(world, game::Setup{true, false});
    world.LoadNow(kLevelScene);
    engine::SceneObject* hero = world.FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const auto* follow = world.Find("Main Camera")->GetComponent<engine::CameraFollow>();
    // Compares addresses: the camera must follow the hero's own transform, not one that merely has
    // the same values.
    EXPECT_EQ(follow->target.Get(), &hero->GetTransform());
    const auto* surface = world.Find("GameControl")->GetComponent<engine::NavSurface>();
    EXPECT_EQ(surface->walkableLayers, layers::kWalkableMask);
    EXPECT_EQ(surface->obstacleLayers, layers::kObstacleMask);
    EXPECT_NE(world.Find("TouchControls/Attack"), nullptr);
}

}  // namespace
}  // namespace game::test
