/*
 * Runs the content checker in process and compares the lines it returns, where an empty list means
 * that no rule is broken. The content comes from three places: the shipped assets, fixture folders
 * in the source tree, and small folders written from strings for a single case and removed
 * afterwards. Faulty content must give a line with the right file and JSON path, and permitted
 * content must give none. The last test leaves the checker aside and compares the shipped layer
 * list with the constants in the code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "game/check/ContentCheck.h"
#include "game/content/Layers.h"
#include "tests/e2e/RunKelm.h"

namespace game {
namespace {

// Built from the source folder rather than the asset root, so the fixtures stay the same whichever
// assets the tests run on.
const std::filesystem::path kFixtures = std::filesystem::path(KELM_SOURCE_DIR) / "tests/fixtures/content";

// A component that names an operation of its object's behaviours, as a delayed call would.
class LaterCall : public engine::BehaviourOf<LaterCall> {
public:
    std::string operation;
    // Ties the JSON key "operation" to the member, which lets a template written in a test set it,
    // as the "Moonwalk" case does.
    static void DeclareFields(engine::FieldBuilder<LaterCall>& fields) {
        fields.Add("operation", &LaterCall::operation);
    }
};

// Puts each breach on its own line for the failure messages; an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ContentCheck, TheShippedContentBreaksNoRule) {
    // The second argument keeps its default here, whereas the tests on fixtures and temporary
    // folders pass false.
    const std::vector<std::string> breaches = CheckContent(engine::AssetRoot());
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

TEST(ContentCheck, TheCleanFixtureBreaksNoRule) {
    const std::vector<std::string> breaches = CheckContent(kFixtures / "clean", false);
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

// Each fixture is the clean one with one fault, found as one line naming the file and the JSON
// path of the fault.
TEST(ContentCheck, EachFaultOfAFixtureIsOneLineNamingItsFileAndPath) {
    struct Case {
        const char* folder;
        const char* line;  // after the fixture's folder
    };
    const Case cases[] = {
        {"missing-part",
         "/anim/dancer/Wave.clip.json: at /transforms/1/path: no part \"Arm/Paw\" under \"Dancer\", whose "
         "animator plays this "
         "clip"},
        {"scene-missing-part",
         "/anim/dancer/Wave.clip.json: at /transforms/1/path: no part \"Arm/Paw\" under \"Performer\", whose "
         "animator plays this clip"},
        {"unknown-template",
         "/templates/dancer.json: at /templates/1/children/0/template: no template named \"Ghost\" (a "
         "template "
         "copies only templates of the files loaded before its own)"},
        {"unknown-operation",
         "/anim/dancer/Wave.clip.json: at /events/0/operation: no behaviour of \"Dancer\" declares the "
         "operation \"Pirouette\""},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> breaches = CheckContent(kFixtures / c.folder, false);
        // Stops the test unless there is exactly one breach, since the next line reads the first
        // element. The fixtures after a failing one are then not run.
        ASSERT_EQ(breaches.size(), 1u) << c.folder << ":\n" << Joined(breaches);
        // Compares the whole line, so a change to the checker's wording has to be made in the
        // table above too.
        EXPECT_EQ(breaches[0], (kFixtures / c.folder).string() + c.line) << c.folder;
    }
}

// An environment piece 10 m long whose path bends 1.2 m out and back, with more components and
// children of its own, and more fields of its ground ("corridor": 0).
std::string Piece(const std::string& component, const std::string& children = "[]",
                  const std::string& ground = "") {
    // The arguments are pasted in as raw JSON, with the commas added here only when a part is not
    // empty. PieceProperties is component 0 and GroundGenerator component 1, so the caller's
    // component is number 2, which is why the expected paths below read /components/2. Children
    // must be a complete array, while the ground text is bare fields without braces.
    return R"({"templates": [{"name": "Piece", "components": [{"type": "PieceProperties", "Length": 10},
        {"type": "GroundGenerator", "pathBend": 1.2)" +
           (ground.empty() ? "" : ", " + ground) + "}" + (component.empty() ? "" : ", " + component) +
           R"(], "children": )" + children + "}]}";
}

// Rules whose fault shows in a file or two: each case writes its files into an empty folder.
TEST(ContentCheck, EveryRuleBreachNamesTheFileAndThePathOfTheFault) {
    struct Case {
        const char* rule;
        std::map<std::string, std::string> files;
        const char* file;  // of the breach, under the folder
        const char* rest;  // the line after the file's name
    };
    // Lists only the layers 0 and 8 and the tag "Player", so layer 9 and the misspelt "Playr"
    // below are both breaches. Only the cases that include this text have a list of tags and
    // layers in their folder.
    const std::string tags = R"({"tags": ["Player"], "layers": {"Default": 0, "Walkable": 8}})";
    // Several expected texts stop at "in " or "at " because only the start of a line is compared;
    // the rest of the line is left unchecked. For the template defined twice the fault is expected
    // in b.json, the second of the two files, not in a.json.
    const std::vector<Case> cases{
        {"a file that is no JSON",
         {{"anim/broken.clip.json", "{\"length\": "}},
         "anim/broken.clip.json",
         ": at /: malformed JSON"},
        {"an unknown component type",
         {{"templates/a.json", R"({"templates": [{"name": "A", "components": [{"type": "Wobble"}]}]})"}},
         "templates/a.json",
         ": at /templates/0/components/0/type: unknown component type \"Wobble\""},
        {"a template defined twice",
         {{"templates/a.json", R"({"templates": [{"name": "A"}]})"},
          {"templates/b.json", R"({"templates": [{"name": "A"}]})"}},
         "templates/b.json",
         ": at /templates/0/name: a template \"A\" is defined already in "},
        {"a tag that is not listed",
         {{"settings/tags-and-layers.json", tags},
          {"templates/a.json", R"({"templates": [{"name": "A", "tag": "Playr"}]})"}},
         "templates/a.json",
         ": at /templates/0/tag: the tag \"Playr\" is not in "},
        {"a layer that is not listed",
         {{"settings/tags-and-layers.json", tags},
          {"templates/a.json", R"({"templates": [{"name": "A", "children": [{"name": "B", "layer": 9}]}]})"}},
         "templates/a.json",
         ": at /templates/0/children/0/layer: layer 9 is not in "},
        {"a field naming an operation no behaviour has",
         {{"templates/a.json",
           R"({"templates": [{"name": "A", "components": [{"type": "PlayerController"},
                                                           {"type": "LaterCall", "operation": "Moonwalk"}]}]})"}},
         "templates/a.json",
         ": at /templates/0/components/1/operation: no behaviour of \"A\" declares the operation "
         "\"Moonwalk\""},
        {"a scene's copy of a template naming parts of its own",
         {{"templates/a.json", R"({"templates": [{"name": "A", "children": [{"name": "Ear"}]}]})"},
          {"scenes/S.json",
           R"({"objects": [{"template": "A", "name": "A 1", "children": [{"name": "Ear"}]}]})"}},
         "scenes/S.json",
         ": at /objects/0/children: a scene's copy of a template keeps its parts as they are"},
        {"a catalogue naming a missing template",
         {{"levels/catalogue.json",
           R"({"levelData": {"levels": [{"Sections": []}]}, "levelConfig": {"levels": [{"enemyPrefabs": ["Ghost"], "numBoss": 0}]}})"}},
         "levels/catalogue.json",
         ": at /levelConfig/levels/0/enemyPrefabs/0: no template \"Ghost\""},
        {"a rock on the path",
         {{"templates/piece.json",
           Piece(R"({"type": "RockGenerator", "rocks": [{"position": [0.5, 0, 5], "size": [1, 1, 1]}]})")}},
         "templates/piece.json",
         ": at /templates/0/components/2/rocks/0: solid scenery stands in the path's walkable corridor at "},
        {"a pine beside the bend of the path whose boughs reach over it",
         {{"templates/piece.json",
           Piece(R"({"type": "PineGenerator", "pines": [{"position": [3.6, 0, 2.5], "height": 4}]})")}},
         "templates/piece.json",
         ": at /templates/0/components/2/pines/0: solid scenery stands in the path's walkable corridor at "},
        {"a pass whose cliffs close in on the path",
         {{"templates/piece.json", Piece(R"({"type": "CliffGenerator", "from": 2, "to": 8, "inner": 2.2})")}},
         "templates/piece.json",
         ": at /templates/0/components/2: solid scenery stands in the path's walkable corridor at "},
        {"a railing on the path",
         {{"templates/piece.json", Piece("", R"([{"name": "Rail", "layer": 9, "position": [1.5, 0.6, 5],
                          "components": [{"type": "BoxCollider", "size": [0.3, 1.2, 4]}]}])")}},
         "templates/piece.json",
         ": at /templates/0/children/0: solid scenery stands in the path's walkable corridor at "},
    };
    // Must come before the checks: without it the "Moonwalk" template would name an unknown
    // component type, as "Wobble" does, instead of reaching the rule about operations. The
    // registry is a single shared instance, so the type stays registered after this test.
    engine::ComponentRegistry::Instance().Register<LaterCall>("LaterCall");
    for (const Case& c : cases) {
        // A new folder for each case keeps the files of one from causing or hiding a breach in
        // another.
        const std::filesystem::path folder = e2e::MakeTempFolder();
        for (const auto& [name, text] : c.files) {
            // The names include subfolders such as "templates/a.json", and opening a stream does
            // not create them.
            std::filesystem::create_directories((folder / name).parent_path());
            // The stream is a temporary that closes at the end of this statement, so the text is
            // written out before the checker reads it.
            std::ofstream(folder / name) << text;
        }
        const std::vector<std::string> breaches = CheckContent(folder, false);
        const std::string expected = (folder / c.file).string() + c.rest;
        bool found = false;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with the expected text. Other breaches in the same folder are allowed,
        // unlike in the fixture test, which wants exactly one.
        for (const std::string& line : breaches) found = found || line.rfind(expected, 0) == 0;
        // A failed expectation does not end the test, so the folder is still removed and the
        // remaining cases still run.
        EXPECT_TRUE(found) << c.rule << ": expected " << expected << "\n" << Joined(breaches);
        std::filesystem::remove_all(folder);
    }
}

// Solid scenery may stand beside the path's corridor, under it or low enough to step over, and a
// trigger or the walkable ground may lie in it; a corridor of 0 lets anything stand on the path.
TEST(ContentCheck, ScenerySideOfOrUnderThePathsCorridorPasses) {
    // Leaves the array and the object open; each use adds its rock and closes both with "]}".
    const std::string rocks = R"({"type": "RockGenerator", "rocks": [)";
    // Several of these are near twins of breaches in the test above. The trigger is on layer 9
    // like the railing, but has isTrigger set. The boulder stands on the path like the rock, but
    // its ground has a corridor of 0. The wall is 1 m deep at z 9.5, past a corridor that
    // "corridorZ" ends at 8.5.
    const std::pair<const char*, std::string> pieces[] = {
        {"a rock beside the bend",
         Piece(rocks + R"({"position": [-2.6, 0, 2.5], "size": [1.6, 1.2, 1.4]}]})")},
        {"a rock under a bridge", Piece(rocks + R"({"position": [0, -3.8, 5], "size": [1.5, 0.6, 1.2]}]})")},
        {"a stone flush with the path",
         Piece(R"({"type": "BoxGenerator", "boxes": [{"position": [0, 0, 5], "size": [3, 0.5, 1]}]})")},
        {"a trigger on the path", Piece("", R"([{"name": "Zone", "layer": 9, "position": [0, 1, 5],
                        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}])")},
        {"a boulder on a path with no corridor",
         Piece(rocks + R"({"position": [0, 0, 5], "size": [2, 2, 2]}]})", "[]", R"("corridor": 0)")},
        {"a wall past the corridor's end",
         Piece(R"({"type": "BoxGenerator", "boxes": [{"position": [0, 2, 9.5], "size": [16, 4, 1]}]})", "[]",
               R"("corridorZ": [0, 8.5])")},
    };
    for (const auto& [what, text] : pieces) {
        const std::filesystem::path folder = e2e::MakeTempFolder();
        std::filesystem::create_directories(folder / "templates");
        std::ofstream(folder / "templates/piece.json") << text;
        const std::vector<std::string> breaches = CheckContent(folder, false);
        // Wants no breach of any kind, so the JSON that Piece builds must satisfy every other rule
        // as well.
        EXPECT_TRUE(breaches.empty()) << what << ":\n" << Joined(breaches);
        std::filesystem::remove_all(folder);
    }
}

// The checker's list of layers names the numbers the code uses.
TEST(ContentCheck, TheListedLayersAreTheCodesLayers) {
    std::ifstream in(engine::AssetPath("settings/tags-and-layers.json"));
    const nlohmann::json names = nlohmann::json::parse(in);
    // A layer added to the settings file has to be added here too, or the comparison fails. One
    // added only to the constants goes unnoticed until it is listed here.
    const std::map<std::string, int> code{{"Default", layers::kDefault},
                                          {"Walkable", layers::kWalkable},
                                          {"Obstacle", layers::kObstacle},
                                          {"Player", layers::kPlayer},
                                          {"Enemy", layers::kEnemy},
                                          {"PlayerWeapon", layers::kPlayerWeapon},
                                          {"EnemyWeapon", layers::kEnemyWeapon}};
    const auto listed = names["layers"].get<std::map<std::string, int>>();
    // Equality of the maps works both ways: a name missing on either side fails, as does a
    // differing number. The order of the entries in the file makes no difference.
    EXPECT_EQ(listed, code);
}

}  // namespace
}  // namespace game
