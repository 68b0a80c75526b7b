/*
 * Checks how LoadTemplateFiles walks a folder of JSON files, chooses the loading order, shares
 * equal meshes and reports faults. Tests write small files into a temporary folder, load it into a
 * world that starts without templates, and inspect either the returned list of files or the
 * template library. ErrorOfLoading turns a failure into its message, so that fault tests can
 * search it for the file, the JSON path and the problem. The last test runs the same loader over
 * the game's own templates.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GameSetup.h"
#include "game/frontend/UiLooksFile.h"
#include "tests/engine/platform/TempFolder.h"

namespace game::test {
namespace {

// A templates folder of hand-written files in a temporary folder.
class TemplateFilesTest : public ::testing::Test {
protected:
    // Registers the component types and the UI looks before anything is loaded, because templates
    // refer to them. Unlike ContentFixture it loads no templates, so each test controls what the
    // library holds.
    void SetUp() override {
        RegisterContentTypes();
        UseUiLooks(engine::AssetPath("ui/looks.json"));
    }

    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = folder.Path() / relative;
        // Creates the sub-folders first, since opening an output stream does not create missing
        // directories and a path such as "enemies/grunt.json" would then write nothing.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The loader's error, or "no error".
    std::string ErrorOfLoading() {
        try {
            LoadTemplateFiles(world, folder.Path());
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }
    std::string Relative(const std::filesystem::path& file) const {
        // Uses forward slashes on every platform, so the expected names can be written as plain
        // strings.
        return file.lexically_relative(folder.Path()).generic_string();
    }

    kelm_test::TempFolder folder;
    engine::World world;
};

TEST_F(TemplateFilesTest, EveryJsonFileInEverySubFolderLoadsInTheOrderOfItsPath) {
    Write("hero.json", R"({"templates": [{"name": "Hero"}]})");
    Write("enemies/grunt.json", R"({"templates": [{"name": "Grunt", "tag": "Enemy"}]})");
    Write("effects.json", R"({"templates": [{"name": "SlashFx"}, {"name": "HitFx"}]})");
    Write("enemies/README.md", "not content");
    const auto files = LoadTemplateFiles(world, folder.Path());
    std::vector<std::string> order;
    for (const auto& file : files) order.push_back(Relative(file));
    // The files were written in another order, and the order here follows the path: "effects.json"
    // comes before "enemies/grunt.json" because f sorts before n. The README is not a .json file,
    // so it is not in the list.
    EXPECT_EQ(order, (std::vector<std::string>{"effects.json", "enemies/grunt.json", "hero.json"}));
    for (const char* name : {"Hero", "Grunt", "SlashFx", "HitFx"})
        EXPECT_TRUE(world.Templates().Contains(name)) << name;
    EXPECT_EQ(world.Templates().Get("Grunt").Tag(), "Enemy");
}

// The names sort in the opposite order to the dependencies: a-screen copies Panel and Button, and
// b-panel copies Button. So c-button has to load first, then b-panel, then a-screen. d-other
// depends on nothing and keeps its place at the end.
TEST_F(TemplateFilesTest, AFileThatCopiesTemplatesOfAnotherLoadsAfterItWhateverItsName) {
    Write("a-screen.json", R"({"templates": [{"name": "Screen", "children": [
        {"template": "Panel", "name": "Shop"}, {"name": "Row", "children": [{"template": "Button", "name": "Buy"}]}]}]})");
    Write("b-panel.json",
          R"({"templates": [{"name": "Panel", "children": [{"template": "Button", "name": "Play"}]}]})");
    Write("c-button.json", R"({"templates": [{"name": "Button", "tag": "Enemy"}]})");
    Write("d-other.json", R"({"templates": [{"name": "Other"}]})");
    std::vector<std::string> order;
    for (const auto& file : LoadTemplateFiles(world, folder.Path())) order.push_back(Relative(file));
    EXPECT_EQ(order,
              (std::vector<std::string>{"c-button.json", "b-panel.json", "a-screen.json", "d-other.json"}));
    // Follows a copy of a copy: Shop was made from Panel, whose child Play was made from Button,
    // and the tag set on Button must arrive through both steps.
    EXPECT_EQ(world.Templates().Get("Screen").FindChild("Shop/Play")->Tag(), "Enemy");
    // Two files that copy each other's templates: the first copy in path order names what it misses.
    world.Templates().Clear();
    // b-panel.json keeps its earlier text, so the copies now form a ring from Screen to Panel to
    // Button and back to Screen, and no order can satisfy it.
    Write("c-button.json",
          R"({"templates": [{"name": "Button", "children": [{"template": "Screen", "name": "S"}]}]})");
    const std::string message = ErrorOfLoading();
    EXPECT_NE(message.find("a-screen.json: at /templates/0/children/0/template: no template named \"Panel\""),
              std::string::npos)
        << message;
}

// The renderer batches parts by mesh: a mesh per mention would cost a draw per part.
TEST_F(TemplateFilesTest, EqualMeshesOfEveryTemplateAreOneMesh) {
    const std::string box = R"({"type": "MeshRenderer", "mesh": "box"})";
    Write("a.json", R"({"templates": [{"name": "Crate", "components": [)" + box + R"(],
        "children": [{"name": "Lid", "components": [)" +
                        box + R"(]},
                     {"name": "Post", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]}]})");
    Write("b.json", R"({"templates": [{"name": "Chest", "components": [)" + box + R"(], "children": [
        {"name": "Big", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [2, 2, 2]}}]}]}]})");
    LoadTemplateFiles(world, folder.Path());
    // Returns the raw pointer, so the checks below compare identity and not content. The part
    // before the first slash names the template and the rest is a path below it: "Crate/Lid" gives
    // the child Lid of Crate, while "Crate" alone gives the root.
    auto meshOf = [&](const char* path) {
        const std::string text(path);
        const std::size_t slash = text.find('/');
        engine::SceneObject& root = world.Templates().Get(text.substr(0, slash));
        engine::SceneObject* object =
            slash == std::string::npos ? &root : root.FindChild(text.substr(slash + 1));
        return object->GetComponent<engine::MeshRenderer>()->mesh.get();
    };
    EXPECT_EQ(meshOf("Crate"), meshOf("Crate/Lid"));
    EXPECT_EQ(meshOf("Crate"), meshOf("Chest")) << "across files";
    EXPECT_NE(meshOf("Crate"), meshOf("Chest/Big")) << "another size is another mesh";
    EXPECT_NE(meshOf("Crate"), meshOf("Crate/Post"));
}

TEST_F(TemplateFilesTest, FaultsNameTheFileTheJsonPathAndTheProblem) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> expected;  // parts of the message
    };
    // Each expected part is searched for separately, so the wording between them is left free.
    // Where one name is in two files, a.json comes first in path order, so the fault falls on
    // sub/b.json and the message must name the earlier file as well.
    const std::vector<Case> cases{
        {"malformed JSON", {{"b.json", R"({"templates": [)"}}, {"b.json", "malformed JSON"}},
        {"no template list",
         {{"b.json", R"({"objects": []})"}},
         {"b.json", "/templates", "expected an array"}},
        {"an unknown component",
         {{"b.json", R"({"templates": [{"name": "X", "components": [{"type": "Nope"}]}]})"}},
         {"b.json", "/templates/0/components/0/type", "Nope"}},
        {"one name in two files",
         {{"a.json", R"({"templates": [{"name": "Rock"}]})"},
          {"sub/b.json", R"({"templates": [{"name": "Rock"}]})"}},
         {"sub/b.json: at /templates/0/name", "\"Rock\" exists already", "a.json"}},
        {"one name twice in a file",
         {{"b.json", R"({"templates": [{"name": "Rock"}, {"name": "Rock"}]})"}},
         {"b.json: at /templates/1/name", "earlier in this file"}},
        {"a reference to no template",
         {{"b.json",
           R"({"templates": [{"name": "Gate", "components": [{"type": "PlayerController", "psLightning": "Bolt"}]}]})"}},
         {"b.json", "/templates/0/components/0/psLightning", "no template named \"Bolt\""}},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty folder and an empty library. Otherwise the Rock in the
        // a.json of one case would clash with the Rock in the b.json of the next. Since remove_all
        // deletes the folder itself too, it has to be created again.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        world.Templates().Clear();
        for (const auto& [file, text] : c.files) Write(file, text);
        const std::string message = ErrorOfLoading();
        for (const std::string& part : c.expected)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
}

TEST_F(TemplateFilesTest, AMissingFolderIsAnErrorNamingIt) {
    // The temporary folder exists but this sub-folder is never created.
    const std::filesystem::path missing = folder.Path() / "templates";
    // Catches ContentError directly instead of using ErrorOfLoading, because the check needs the
    // error's file and not only its text.
    try {
        LoadTemplateFiles(world, missing);
        FAIL() << "no error";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.File(), missing.string());
    }
}

// The game's own folder, as the program loads it.
TEST_F(TemplateFilesTest, TheGamesTemplatesLoad) {
    // A fault in a shipped template throws and fails the test; the check for an empty list covers
    // a folder in which no template file was found.
    EXPECT_FALSE(LoadTemplateFiles(world, engine::AssetPath("templates")).empty());
}

}  // namespace
}  // namespace game::test
