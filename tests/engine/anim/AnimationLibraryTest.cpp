/*
 * Exercises the AnimationLibrary that a world's AnimationSystem holds: sharing of loaded files,
 * use by scene content, and errors from bad files. Two tests read the example controller from the
 * library's initial root, one directly and one through a ContentLoader and an Animator. The last
 * test points the root at a scratch directory and writes its own faulty files there before asking
 * for them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "tests/engine/anim/AnimTestKit.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using test::Frames;

constexpr const char* kExample = "anim/example/Example.controller.json";

class AnimationLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        test::RegisterTestTypes();
        // The directory carries the test's name, so tests of this fixture do not share files.
        // Clearing it first removes what an interrupted run left behind; remove_all accepts a path
        // that does not exist.
        scratch_ =
            std::filesystem::temp_directory_path() /
            ("kelm-anim-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the library opens the file.
        std::ofstream(scratch_ / name) << text;
    }
    AnimationLibrary& Library() { return world.GetService<AnimationSystem>().Library(); }

    World world;
    std::filesystem::path scratch_;
};

TEST_F(AnimationLibraryTest, ReadsEachFileOnceAndSharesIt) {
    auto controller = Library().Controller(kExample);
    EXPECT_EQ(Library().Controller(kExample), controller);
    ASSERT_EQ(controller->States().size(), 3u);
    const AnimationClip* swing = controller->ClipOf(controller->FindState("Attack"));
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->Name(), "Swing");
    EXPECT_EQ(Library().Clip("anim/example/Swing.clip.json").get(), swing)
        << "the controller's clip is the library's";
}

TEST_F(AnimationLibraryTest, ContentNamesTheControllerOfAnAnimator) {
    ContentLoader loader(world);
    const Json scene = Json::parse(std::string(R"({"objects": [{"name": "Hero",
        "components": [{"type": "Recorder"}, {"type": "Animator", "controller": ")") +
                                   kExample + R"("}],
        "children": [{"name": "Body", "children": [{"name": "ArmR"}, {"name": "ArmL"}]}]}]})");
    // at(0) throws on an empty result, where an index would be undefined behaviour.
    SceneObject& hero = *loader.LoadObjects(scene, "scene.json").at(0);
    Animator& animator = *hero.GetComponent<Animator>();
    // The dump gives the resolved path, not the relative reference that the scene used.
    EXPECT_EQ(ComponentRegistry::Instance().Dump(animator)["controller"],
              Library().Resolve(kExample).string());

    Frames(world, 1);
    animator.SetTrigger("Attack");
    Frames(world, 2);
    EXPECT_TRUE(animator.CurrentState().IsTag("StandAttack"));
    Frames(world, 8);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_EQ(hero.GetComponent<test::Recorder>()->calls, (std::vector<std::string>{"Hit(1)", "Hit(0)"}));
}

TEST_F(AnimationLibraryTest, ABadFileIsNamedWithThePlaceOfTheFault) {
    // From here on relative names lead to the scratch directory, so this must come before the
    // first request.
    Library().SetRoot(scratch_);
    Write("Missing.controller.json", R"({"states": [{"name": "Idle", "clip": "Idle.clip.json"}]})");
    Write("Broken.controller.json", R"({"states": [{"name": "Idle", "clip": "Broken.clip.json"}]})");
    Write("Broken.clip.json", R"({"length": 1, "events": [{"t": 0.5}]})");
    Write("Malformed.controller.json", R"({"states": [)");

    // The file asked for and the file blamed can differ, hence two names.
    struct Case {
        std::string file;
        std::string failingFile;
        std::string path;
    };
    // An absent clip is blamed on the controller line that names it. A clip that exists but has a
    // bad event is blamed itself, with a path counted from its own root. Text that does not parse
    // has no place in a document, so its path is empty.
    for (const Case& c : {Case{"Missing.controller.json", "Missing.controller.json", "/states/0/clip"},
                          Case{"Broken.controller.json", "Broken.clip.json", "/events/0"},
                          Case{"Malformed.controller.json", "Malformed.controller.json", ""}}) {
        try {
            Library().Controller(c.file);
            // ADD_FAILURE lets the loop go on to the remaining cases, which FAIL() would not.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const ContentError& error) {
            EXPECT_EQ(std::filesystem::path(error.File()).filename(), c.failingFile) << error.what();
            EXPECT_EQ(error.JsonPath(), c.path) << error.what();
        }
    }

    // A scene that names a controller file that is not there.
    ContentLoader loader(world);
    const Json scene = Json::parse(
        R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller": "Gone.json"}]}]})");
    try {
        loader.LoadObjects(scene, "scene.json");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
        // Here the error names the scene and the field holding the reference, not the absent
        // controller file.
        EXPECT_EQ(error.File(), "scene.json");
        EXPECT_EQ(error.JsonPath(), "/objects/0/components/0/controller");
    }
    EXPECT_EQ(world.Find("Hero"), nullptr) << "nothing half-built stays";
}

}  // namespace
}  // namespace engine
