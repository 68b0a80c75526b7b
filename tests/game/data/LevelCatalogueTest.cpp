/*
 * Checks that catalogue JSON becomes level entries, layouts and looks, and that a fault comes back
 * as a ContentError with its file, JSON path and message. The work has two stages: Load catches
 * what the JSON shows by itself, then CheckTemplates or TemplateFaults compares it with the piece
 * and enemy templates held by a World. Small builders paste a case's JSON fragment into an
 * otherwise complete catalogue, so the expected path points into that fragment. Tests of the
 * second stage share a fixture that registers the components and loads pieces.json first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/World.h"
#include "game/data/DataComponents.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/PieceProperties.h"

namespace game {
namespace {

// Ends in a slash, so a test appends the bare file name. Built from the source directory, it does
// not depend on where the test is started.
const std::string kFixtures = std::string{KELM_SOURCE_DIR} + "/tests/game/data/fixtures/";

TEST(LevelCatalogue, LoadsEveryFieldAndFillsTheDefaults) {
    const LevelCatalogue catalogue = LevelCatalogue::Load(kFixtures + "catalogue.json");
    const auto& levels = catalogue.levelConfig->levels;
    // Fatal on a mismatch, because the lines below index up to entry 2 and would read past the end
    // of a shorter list.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].levelIndexEnv, 1);
    EXPECT_EQ(levels[1].numBoss, 0);
    EXPECT_EQ(levels[1].enemyPrefabs.size(), 2u);
    EXPECT_EQ(levels[1].enemyPrefabs[1].Name(), "Archer");
    EXPECT_EQ(levels[1].throwEnemyPrefabs[0].Name(), "Thrower");
    EXPECT_FALSE(levels[1].bossPrefab.IsSet());
    EXPECT_EQ(levels[0].indexEnemyThrowing, 3);  // default
    EXPECT_EQ(levels[2].indexEnemyThrowing, 5);
    EXPECT_EQ(levels[2].bossPrefab.Name(), "Boss");

    const auto& layouts = catalogue.levelData->levels;
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].numBoss, 1);  // default
    ASSERT_EQ(layouts[0].Sections.size(), 2u);
    EXPECT_EQ(layouts[0].Sections[1].piecePrefab.Name(), "Bridge");
    EXPECT_EQ(layouts[0].Sections[1].postion, engine::Vec3(0.0f, 0.0f, 24.0f));
    EXPECT_FALSE(layouts[0].Sections[1].farAttack);
    EXPECT_TRUE(layouts[1].Sections[0].farAttack);
    EXPECT_EQ(layouts[1].indexEnemyThrowing, 1);
}

TEST(LevelCatalogue, AMissingFileIsAContentErrorNamingIt) {
    try {
        LevelCatalogue::Load(kFixtures + "no-such-catalogue.json");
        FAIL() << "no error";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(error.File().find("no-such-catalogue.json"), std::string::npos);
    }
}

// One faulty catalogue and the report it must give. The test compares path for equality but looks
// for problem as a part of the message, so problem can be a short, telling piece of it.
struct Breach {
    const char* name;
    const char* json;
    const char* path;
    const char* problem;
};

// GoogleTest finds this overload through the namespace of Breach and prints the case's name with
// it; without it a failure would show the struct as raw bytes.
void PrintTo(const Breach& breach, std::ostream* out) {
    *out << breach.name;
}

// One layout with a plain piece and one with a farAttack piece, and the entry under test.
std::string Catalogue(const std::string& entries) {
    // The entries go between the brackets of the levels array as they are: an empty string gives a
    // catalogue without levels, and two objects joined by a comma give two levels. Layout 0 has no
    // farAttack piece and layout 1 has one, so a case picks its layout through levelIndexEnv.
    return R"({"levelData": {"levels": [
                 {"Sections": [{"piecePrefab": "Meadow"}]},
                 {"Sections": [{"piecePrefab": "Meadow", "farAttack": true}]}]},
               "levelConfig": {"levels": [)" +
           entries + "]}}";
}

// Apart from the fault it is named after, a case keeps its entry valid, since a second fault could
// be reported in its place. The numbers sit at the edges: Catalogue() has layouts 0 and 1, so 2 is
// the first index past the end and -1 the first below the start. In the last case levelIndex 1 is
// right for the second position, which leaves the repetition as the fault.
const Breach kBreaches[] = {
    {"IndexNotItsPosition", R"({"levelIndex": 1, "enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"})",
     "/levelConfig/levels/0/levelIndex", "level entry 0 has levelIndex 1"},
    {"LayoutPastTheEnd", R"({"levelIndexEnv": 2, "enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"})",
     "/levelConfig/levels/0/levelIndexEnv", "names layout 2, but levelData has 2 layouts"},
    {"NegativeLayout", R"({"levelIndexEnv": -1, "enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"})",
     "/levelConfig/levels/0/levelIndexEnv", "names layout -1"},
    {"NoEnemies", R"({"bossPrefab": "Boss"})", "/levelConfig/levels/0/enemyPrefabs",
     "lists no enemy template"},
    {"FarAttackWithoutThrowers", R"({"levelIndexEnv": 1, "enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"})",
     "/levelConfig/levels/0/throwEnemyPrefabs", "its layout 1 has a farAttack piece"},
    {"BossesWithoutTemplate", R"({"numBoss": 2, "enemyPrefabs": ["Grunt"]})",
     "/levelConfig/levels/0/bossPrefab", "numBoss 2 but no boss template"},
    {"UnknownField", R"({"enemyPrefabs": ["Grunt"], "bossPrefab": "Boss", "numBosses": 1})",
     "/levelConfig/levels/0/numBosses", "unknown field"},
    {"WrongType", R"({"enemyPrefabs": "Grunt", "bossPrefab": "Boss"})", "/levelConfig/levels/0/enemyPrefabs",
     "expected an array"},
    {"NoLevel", "", "/levelConfig/levels", "the catalogue lists no level"},
    {"RepeatsAnEarlierLevel",
     R"({"enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"}, {"levelIndex": 1, "enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"})",
     "/levelConfig/levels/1", "level entry 1 plays like level entry 0"},
};

class CatalogueBreach : public ::testing::TestWithParam<Breach> {};

TEST_P(CatalogueBreach, IsReportedWithTheFilePathAndEntry) {
    try {
        // The second argument is just a label here: the JSON is already parsed, and the name has
        // to come back unchanged from error.File().
        LevelCatalogue::Load(nlohmann::json::parse(Catalogue(GetParam().json)), "levels.json");
        FAIL() << "no error";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.File(), "levels.json");
        EXPECT_EQ(error.JsonPath(), GetParam().path);
        // The full text is streamed on failure, so a changed wording can be read from the test
        // output.
        EXPECT_NE(std::string{error.what()}.find(GetParam().problem), std::string::npos) << error.what();
    }
}

// The generator turns Breach::name into the test's suffix, so the names must be unique and made of
// characters that GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueBreach, ::testing::ValuesIn(kBreaches),
                         [](const auto& param) { return std::string{param.param.name}; });

// Two layouts, the first naming the look "dusk", and the catalogue's looks.
std::string WithLooks(const std::string& look, const std::string& looks) {
    // Both arguments are raw JSON, so a look's name must bring its own quotes. That lets a case
    // put a number such as 3 where a name belongs.
    return R"({"levelData": {"levels": [
                 {"look": )" +
           look + R"(, "Sections": [{"piecePrefab": "Meadow"}]},
                 {"Sections": [{"piecePrefab": "Meadow"}]}]},
               "levelConfig": {"levels": [{"enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"}]},
               "looks": )" +
           looks + "}";
}

// The look sets fogColor, fogEnd and one colour; the other fields must equal those of a default
// LevelLook. The empty "noon" look, which no layout names, must not be an error.
TEST(LevelCatalogue, ALayoutTakesItsLookByNameAndTheLookKeepsTheDefaultsItLeavesOut) {
    const LevelCatalogue catalogue =
        LevelCatalogue::Load(nlohmann::json::parse(WithLooks(
                                 R"("dusk")", R"({"dusk": {"fogColor": [0.9, 0.6, 0.4, 1], "fogEnd": 26,
                                                                "colors": {"rock": [0.7, 0.4, 0.3, 1]}},
                                                       "noon": {}})")),
                             "levels.json");
    const auto& layouts = catalogue.levelData->levels;
    // Has to hold before the look is dereferenced on the next line.
    ASSERT_TRUE(layouts[0].look);
    const LevelLook& look = *layouts[0].look;
    EXPECT_EQ(look.name, "dusk");
    EXPECT_EQ(look.fogColor, engine::Vec4(0.9f, 0.6f, 0.4f, 1.0f));
    EXPECT_FLOAT_EQ(look.fogEnd, 26.0f);
    // Compared with a fresh LevelLook instead of a literal, so a change of the default value does
    // not break the test.
    EXPECT_FLOAT_EQ(look.fogStart, LevelLook{}.fogStart);
    EXPECT_EQ(look.sunRotation, LevelLook{}.sunRotation);
    ASSERT_EQ(look.colors.size(), 1u);
    EXPECT_EQ(look.colors.at("rock"), engine::Vec4(0.7f, 0.4f, 0.3f, 1.0f));
    EXPECT_FALSE(layouts[1].look) << "a layout that names no look keeps the scene's";
}

TEST(LevelCatalogue, AFaultyLookOrAnUnknownOneIsReportedWithItsPath) {
    // Like Breach, but with two fragments, because a fault can lie in the layout's reference or in
    // the look itself.
    struct LookBreach {
        const char* name;
        const char* look;   // what the first layout names
        const char* looks;  // the catalogue's looks
        const char* path;
        const char* problem;
    };
    // The path tells which side is at fault. A name that cannot be resolved is reported at the
    // layout, a bad value inside the look at /looks. For the colour [0.5, 1.5, 0.5, 1] the path
    // ends in /1, the index of the 1.5. With fogStart 20 and fogEnd 12 the report points at
    // fogEnd.
    const LookBreach breaches[] = {
        {"UnknownLook", R"("dawn")", R"({"dusk": {}})", "/levelData/levels/0/look", "no look \"dawn\""},
        {"NotAName", "3", R"({"dusk": {}})", "/levelData/levels/0/look", "expected a string"},
        {"ColourPastOne", R"("dusk")", R"({"dusk": {"colors": {"rock": [0.5, 1.5, 0.5, 1]}}})",
         "/looks/dusk/colors/rock/1", "from 0 to 1"},
        {"FogEndsBeforeItStarts", R"("dusk")", R"({"dusk": {"fogStart": 20, "fogEnd": 12}})",
         "/looks/dusk/fogEnd", "farther end"},
        {"UnknownField", R"("dusk")", R"({"dusk": {"fogColour": [1, 1, 1, 1]}})", "/looks/dusk/fogColour",
         "unknown field"},
    };
    for (const LookBreach& breach : breaches) {
        try {
            LevelCatalogue::Load(nlohmann::json::parse(WithLooks(breach.look, breach.looks)), "levels.json");
            // ADD_FAILURE does not leave the function as FAIL would, so the remaining cases still
            // run; the name in the message tells them apart.
            ADD_FAILURE() << breach.name << ": no error";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.JsonPath(), breach.path) << breach.name;
            EXPECT_NE(std::string{error.what()}.find(breach.problem), std::string::npos)
                << breach.name << ": " << error.what();
        }
    }
}

TEST(LevelCatalogue, BothRecordsAreRequired) {
    EXPECT_THROW(LevelCatalogue::Load(nlohmann::json::parse(R"({"levelData": {"levels": []}})"), "a.json"),
                 engine::ContentError);
    EXPECT_THROW(LevelCatalogue::Load(nlohmann::json::parse(R"({"levelConfig": {"levels": []}})"), "a.json"),
                 engine::ContentError);
}

// The checks that need the piece and enemy templates.
class CatalogueTemplates : public ::testing::Test {
protected:
    // Registration comes before loading, so that the component types are known by the time
    // pieces.json is read; the tests look up PieceProperties on the loaded templates.
    void SetUp() override {
        RegisterDataComponents();
        engine::ContentLoader(world).LoadTemplates(kFixtures + "pieces.json");
    }
    // Builds a catalogue from the layouts and one level entry, runs the template checks and
    // returns the error as "path: message", or "no error" if they pass. The message itself holds
    // the file and the path again, so the path shows up twice in the result.
    std::string ErrorOf(const std::string& layouts,
                        const std::string& entry = R"({"enemyPrefabs": ["Grunt"], "bossPrefab": "Boss"})") {
        const auto catalogue =
            LevelCatalogue::Load(nlohmann::json::parse(R"({"levelData": {"levels": [)" + layouts +
                                                       R"(]}, "levelConfig": {"levels": [)" + entry + "]}}"),
                                 "levels.json");
        // Load stays outside the try block: if the catalogue is already refused there, the
        // exception leaves the helper and fails the test, and is not mistaken for a template
        // fault.
        try {
            catalogue.CheckTemplates(world.Templates());
        } catch (const engine::ContentError& error) {
            return error.JsonPath() + ": " + error.what();
        }
        return "no error";
    }
    engine::World world;
};

TEST_F(CatalogueTemplates, TheFixtureCataloguePasses) {
    EXPECT_NO_THROW(LevelCatalogue::Load(kFixtures + "catalogue.json").CheckTemplates(world.Templates()));
    // Also shows that the fixture's templates carry the values other tests build on: a Meadow is
    // 24 long, which sets where the next piece has to start.
    const auto* meadow = world.Templates().Get("Meadow").GetComponent<PieceProperties>();
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->Length, 24.0f);
    ASSERT_EQ(meadow->points.size(), 2u);
    EXPECT_EQ(meadow->points[1]->Owner().Name(), "B");
}

// What the game does when it loads the catalogue: the template checks run with the load.
TEST_F(CatalogueTemplates, LoadingAgainstTheTemplatesRunsTheirChecks) {
    EXPECT_NO_THROW(LevelCatalogue::Load(kFixtures + "catalogue.json", world.Templates()));
    // An empty store resolves no template name, so the same file that loaded above must now be
    // refused.
    const engine::TemplateStore none;
    EXPECT_THROW(LevelCatalogue::Load(kFixtures + "catalogue.json", none), engine::ContentError);
}

// Checks where a fault is placed. An unknown enemy is named by its index in enemyPrefabs and a bad
// piece by its index in Sections, while a missing spawn point belongs to the layout as a whole and
// has no section in its path.
TEST_F(CatalogueTemplates, EveryBreachNamesItsEntry) {
    EXPECT_NE(ErrorOf(R"({"Sections": [{"piecePrefab": "Meadow"}]})",
                      R"({"enemyPrefabs": ["Ghost"], "bossPrefab": "Boss"})")
                  .find("/levelConfig/levels/0/enemyPrefabs/0: levels.json: at "
                        "/levelConfig/levels/0/enemyPrefabs/0: no template \"Ghost\""),
              std::string::npos);
    EXPECT_NE(ErrorOf(R"({"Sections": [{"piecePrefab": "Meadow"}, {"piecePrefab": "Bare"}]})")
                  .find("/levelData/levels/0/Sections/1/piecePrefab: "),
              std::string::npos);
    EXPECT_NE(ErrorOf(R"({"Sections": [{"piecePrefab": "Bridge"}]})").find("/levelData/levels/0: "),
              std::string::npos);
    EXPECT_NE(ErrorOf(R"({"Sections": [{"piecePrefab": "Bridge"}]})").find("layout 0 has no spawn point"),
              std::string::npos);
    EXPECT_NE(ErrorOf(R"({"Sections": []})").find("no spawn point"), std::string::npos);
    // A section without a piecePrefab gets through Load and is caught by the template check.
    EXPECT_NE(ErrorOf(R"({"Sections": [{"postion": [0, 0, 0]}]})").find("names no template"),
              std::string::npos);
}

// The rules between the layouts and their piece templates, each breach one case: the fault's
// JSON path and what it says.
TEST_F(CatalogueTemplates, EveryLayoutRuleNamesThePieceThatBreaksIt) {
    struct Case {
        const char* name;
        const char* layout;
        const char* path;
        const char* problem;
    };
    // A Meadow is 24 long and the first one starts at the origin, so the next must start at x 0, z
    // 24. Starting at z 30 leaves a gap of 6, and [2, 0, 24] has the right z but is 2 off to the
    // side. The spawn point cases need one piece each, as the fault lies in the template's own
    // points.
    const Case cases[] = {
        {"a gap between pieces",
         R"({"Sections": [{"piecePrefab": "Meadow"}, {"piecePrefab": "Meadow", "postion": [0, 0, 30]}]})",
         "/levelData/levels/0/Sections/1/postion", "the piece before ends at x 0.000000, z 24.000000"},
        {"a piece off to the side",
         R"({"Sections": [{"piecePrefab": "Meadow"}, {"piecePrefab": "Meadow", "postion": [2, 0, 24]}]})",
         "/levelData/levels/0/Sections/1/postion", "piece 1 of layout 0 starts at x 2.000000"},
        {"a point beyond the last", R"({"Sections": [{"piecePrefab": "Backwards"}]})", "/levelData/levels/0",
         "spawn point 0 (in piece 0 of layout 0) lies as far along z as the last one"},
        {"a point outside its piece", R"({"Sections": [{"piecePrefab": "Overhang"}]})",
         "/levelData/levels/0/Sections/0/piecePrefab",
         "spawn point \"Out\" of template \"Overhang\" lies outside"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.layout);
        // rfind with position 0 tests for a prefix. The ": " closes the path, so a fault at
        // /levelData/levels/0/Sections/1 cannot pass for one at /levelData/levels/0.
        EXPECT_EQ(error.rfind(std::string(c.path) + ": ", 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(CatalogueTemplates, EveryFaultIsListedNotOnlyTheFirst) {
    const auto catalogue = LevelCatalogue::Load(
        nlohmann::json::parse(
            R"({"levelData": {"levels": [{"Sections": [{"piecePrefab": "Ghost"}, {"piecePrefab": "Bare"}]}]},
                                  "levelConfig": {"levels": [{"enemyPrefabs": ["Wraith"], "bossPrefab": "Boss"}]}})"),
        "levels.json");
    std::vector<std::string> paths;
    // TemplateFaults hands back the whole list, where CheckTemplates throws.
    for (const engine::ContentError& fault : catalogue.TemplateFaults(world.Templates()))
        paths.push_back(fault.JsonPath());
    // The order counts: level entries come before layouts, and sections follow their index. The
    // exact comparison also rules out an extra fault for the layout as a whole, such as a missing
    // spawn point.
    EXPECT_EQ(paths, (std::vector<std::string>{"/levelConfig/levels/0/enemyPrefabs/0",
                                               "/levelData/levels/0/Sections/0/piecePrefab",
                                               "/levelData/levels/0/Sections/1/piecePrefab"}));
}

}  // namespace
}  // namespace game
