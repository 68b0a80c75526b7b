/*
 * Runs the battle controller in a small world built by hand and checks its pieces, visibility,
 * spawning, sound cues and the end of a battle. StartBattle hands level data to CrossScene and
 * then creates the hero, the controller and a recording UI; the first Step starts the controller.
 * After that a test moves the hero, advances time in fixed steps and calls the controller or the
 * hero directly. Results are read from the controller's lists, the root objects of the world, the
 * UI's record, the audio log and the save. Level settings have to be changed before StartBattle,
 * and the controller's own fields between it and the first Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/NetworkReachability.h"
#include "game/battle/BattleUi.h"
#include "game/battle/GameControl.h"
#include "game/data/DataComponents.h"
#include "game/data/PieceProperties.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/TempSave.h"

namespace game {
namespace {

// The battle UI as the controller sees it, recording what it was asked to show and when.
class RecordingUi : public engine::BehaviourOf<RecordingUi>, public BattleUi {
public:
    // Each panel is stored with the game time at which it was asked for, so a test can measure the
    // delay since the battle ended.
    std::vector<std::pair<std::string, double>> shown;
    // Starts at -1 so that a value not yet sent differs from a real count of zero.
    int lives = -1;
    int coins = -1;
    bool replayIcon = false;
    bool offersRevival = true;  // what the revival offer would offer

    void ShowShop() override { Record("shop"); }
    void ShowRevival() override { Record("revival"); }
    bool OffersRevival() const override { return offersRevival; }
    void ShowReplayIcon(bool show) override { replayIcon = show; }
    void UpdateLives(int value) override { lives = value; }
    void UpdateCoins(int value) override { coins = value; }

private:
    void Record(const char* what) { shown.emplace_back(what, GetWorld().GetTime().gameTime); }
};

// A component that is not the hub, to stand before it on the hub's object.
class Plain : public engine::ComponentOf<Plain> {};

// A battle on flat pieces, each with a floor and its spawn points, the hero at the origin and
// one level that may be given any levelIndex. The enemies are empty objects named after their
// template ("Foe", "Thrower", "Chief"), so the tests see what each spawn produced.
class GameControlTest : public ::testing::Test {
protected:
    // The length of one tick. Calls fire on a tick, so the timing checks below allow an error of
    // one step.
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        RegisterDataComponents();
        AddPieceTemplate("Flat", 10.0f, {2.0f, 8.0f});
        AddPieceTemplate("Single", 12.0f, {6.0f});
        AddPieceTemplate("Six", 12.0f, {1.0f, 3.0f, 5.0f, 7.0f, 9.0f, 11.0f});
        for (const char* name : {"Foe", "Thrower", "Chief"})
            world.Templates().Add(world.CreateTemplate(name));
        engine::SceneObject& state = world.CreateObject("CrossScene");
        crossScene = &state.AddComponent<CrossScene>();
        // Fixes the reachability answer, so the results do not depend on the network of the
        // machine running the tests.
        engine::NetworkReachability::SetOverride(false);
    }
    // The override is set through a static call and not on the world, so it is lifted here to keep
    // it from reaching later tests in the same process.
    void TearDown() override { engine::NetworkReachability::SetOverride(std::nullopt); }

    // Makes a piece whose root lies at its near edge: the floor runs from z 0 to length, and
    // pointZ is measured from the root. The points are children of the root, so a piece placed at
    // z 10 carries a point at 6 to z 16.
    void AddPieceTemplate(const std::string& name, float length, std::vector<float> pointZ) {
        auto root = world.CreateTemplate(name);
        auto& properties = root->AddComponent<PieceProperties>();
        properties.Length = length;
        engine::SceneObject& floor = root->CreateChild("Floor");
        // The box is centred half its height below the root and half its length ahead. For "Flat"
        // that is y -0.5 and z 5, which puts the walking surface at y 0.
        floor.GetTransform().SetLocalPosition({0.0f, -0.5f, length / 2.0f});
        floor.AddComponent<engine::BoxCollider>().size = {12.0f, 1.0f, length};
        for (std::size_t i = 0; i < pointZ.size(); ++i) {
            engine::SceneObject& point = root->CreateChild("Point" + std::to_string(i));
            point.GetTransform().SetLocalPosition({0.0f, 0.0f, pointZ[i]});
            properties.points.emplace_back(point.GetTransform());
        }
        // Ownership moves to the template store and root is null afterwards, so the piece must be
        // complete by now.
        world.Templates().Add(std::move(root));
    }

    // Selects a level whose layout is the pieces given, and starts the battle scene.
    void StartBattle(std::vector<std::pair<std::string, engine::Vec3>> layout, int levelIndex = 1,
                     std::vector<bool> farAttack = {}, int levelCount = 0) {
        // The catalogue must at least reach levelIndex; a larger levelCount adds levels after it.
        // Index 1 with count 0 gives two levels, so the chosen one is the last, while index 1 with
        // count 8 leaves six to follow. That decides whether a win opens the shop or the closing
        // scene.
        auto levels = std::make_shared<Levels>();
        // The fixture's level is copied at this point; changing it later has no effect on the
        // battle.
        LevelConfigProperties entry = level;
        levels->levels.resize(static_cast<std::size_t>(std::max(levelIndex + 1, levelCount)), entry);
        for (std::size_t i = 0; i < levels->levels.size(); ++i)
            levels->levels[i].levelIndex = static_cast<int>(i);
        auto data = std::make_shared<LevelData>();
        LevelProperties properties;
        // farAttack may be shorter than the layout, and pieces beyond its end count as having no
        // far attacks.
        for (std::size_t i = 0; i < layout.size(); ++i) {
            properties.Sections.push_back({engine::TemplateRef(layout[i].first), layout[i].second,
                                           i < farAttack.size() && farAttack[i]});
        }
        data->levels.push_back(properties);
        crossScene->levelConfig = levels;
        crossScene->levelData = data;
        crossScene->setLevelWillLoad(levelIndex);

        // The scope stays open until the function returns, so the clips and the UI reference are
        // assigned to the controller while the scene is still being built.
        engine::World::BuildScope scope(world);
        engine::SceneObject& hero = world.CreateObject("Hero");
        // The controller finds its hero by this tag and throws when no object carries it.
        hero.SetTag("Player");
        player = &hero.AddComponent<PlayerController>();
        hero.AddComponent<engine::SoundPlayer>().playOnAwake = false;
        engine::SceneObject& object = world.CreateObject("GameControl");
        object.AddComponent<engine::NavSurface>();
        object.AddComponent<engine::SoundPlayer>().playOnAwake = false;
        control = &object.AddComponent<GameControl>();
        control->musicBegin = Clip("musicBegin");
        control->sfxMissileExplosion = Clip("sfxMissileExplosion");
        control->sfxCatchHammer = Clip("sfxCatchHammer");
        control->sfxHammerWhoosh = Clip("sfxHammerWhoosh");
        control->sfxLose = Clip("sfxLose");
        control->sfxWin = Clip("sfxWin");
        engine::SceneObject& uiObject = world.CreateObject("UI");
        ui = &uiObject.AddComponent<RecordingUi>();
        // The controller gets a plain component reference and has to find the BattleUi interface
        // on it itself.
        control->uiControl = engine::Ref<engine::Component>(*ui);
    }
    // The spawn produced at a point: the enemies standing within half a metre of it.
    std::vector<std::string> SpawnedAt(const engine::Vec3& point) const {
        // The spawn points used are at least 2 m apart, so an enemy counts for one point at most.
        // Names are returned, not a flag, so that an empty result, a double spawn and a wrong kind
        // all show.
        std::vector<std::string> names;
        for (engine::SceneObject* root : world.Roots()) {
            const std::string& name = root->Name();
            if ((name == "Foe" || name == "Thrower" || name == "Chief") &&
                glm::length(root->GetTransform().Position() - point) < 0.5f) {
                names.push_back(name);
            }
        }
        return names;
    }
    // Keeps the order of the world's root objects, which the boss test compares position by
    // position.
    std::vector<engine::SceneObject*> Enemies(const std::string& name) const {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* root : world.Roots()) {
            if (root->Name() == name) found.push_back(root);
        }
        return found;
    }
    std::vector<std::string> Ends() const {
        std::vector<std::string> whats;
        for (const auto& end : control->ends) whats.push_back(end.what);
        return whats;
    }
    // A one-piece battle with one spawn point at z 6, the hero beside it: the pass at 0.25 s
    // produces its enemy (or boss wave) and the pass at 0.5 s ends the waves.
    void StartOnePointBattle(int levelIndex = 1, int levelCount = 0) {
        // With the default arguments the level is the last of two. A test that lets time run on
        // after a win must pass a larger levelCount to see the shop open.
        StartBattle({{"Single", {0, 0, 0}}}, levelIndex, {}, levelCount);
    }
    // Clears the scene for the next battle of a test.
    void EndBattle() {
        // CrossScene stays because SetUp makes it once and StartBattle refills it. Until the next
        // StartBattle, player, control and ui point at destroyed objects.
        for (engine::SceneObject* root : world.Roots()) {
            if (root != &crossScene->Owner()) world.Destroy(*root);
        }
        // The step comes before the log is cleared, so sounds made during it are not counted in
        // the next battle.
        Step(kStep);
        world.GetService<engine::Audio>().Recording()->ClearLog();
    }

    static std::shared_ptr<const engine::SoundClip> Clip(const std::string& name) {
        // Samples made in memory, so no sound file is needed. The clip's name is what Played looks
        // for.
        return engine::SoundClip::FromSamples(name, std::vector<float>(441, 0.1f));
    }
    void Step(double seconds) {
        // Rounds to whole ticks, since a quotient such as 0.3 / kStep could land just under 18 and
        // lose a tick if cut off. 0.25 s is 15 ticks, and less than half a step is none.
        for (long i = 0; i < std::lround(seconds / kStep); ++i) world.Tick(kStep);
    }
    // Counts one-shot plays since the log was last cleared, not over the whole test.
    std::size_t Played(const std::string& clip) {
        std::size_t count = 0;
        for (const auto& event : world.GetService<engine::Audio>().Log())
            count += event.op == "oneShot" && event.clip == clip;
        return count;
    }
    void PutHeroAt(const engine::Vec3& position) { player->GetTransform().SetPosition(position); }
    bool Shown(std::size_t piece) const { return control->pieces.at(piece).piece->ActiveSelf(); }

    engine::World world;
    testing::TempSave save;
    // The level that tests start from: one template of each kind and no boss. It is a member so
    // that a test can alter it before StartBattle copies it.
    LevelConfigProperties level = [] {
        LevelConfigProperties entry;
        entry.numBoss = 0;
        entry.enemyPrefabs = {engine::TemplateRef("Foe")};
        entry.throwEnemyPrefabs = {engine::TemplateRef("Thrower")};
        entry.bossPrefab = engine::TemplateRef("Chief");
        return entry;
    }();
    // These four are owned by the world. The last three stay null until StartBattle.
    CrossScene* crossScene = nullptr;
    PlayerController* player = nullptr;
    GameControl* control = nullptr;
    RecordingUi* ui = nullptr;
};

TEST_F(GameControlTest, StartBuildsThePiecesAndNumbersSpawnPointsAcrossThem) {
    StartBattle({{"Flat", {0, 0, 0}}, {"Single", {0, 0, 10}}, {"Flat", {0, 0, 22}}}, 1, {false, true, false});
    Step(kStep);
    ASSERT_EQ(control->pieces.size(), 3u);
    EXPECT_FLOAT_EQ(control->pieces[1].Length, 12.0f);
    ASSERT_EQ(control->points.size(), 5u);
    // Each is the piece's z plus the point's own: 0+2, 0+8, 10+6, 22+2 and 22+8. The far attack
    // flag comes from the piece, so only the point of the middle piece has it.
    const float expectedZ[] = {2, 8, 16, 24, 30};
    const bool expectedFar[] = {false, false, true, false, false};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(control->points[i].obj->Position().z, expectedZ[i], 1e-4f) << i;
        EXPECT_EQ(control->points[i].hasFarAttack, expectedFar[i]) << i;
        EXPECT_FALSE(control->points[i].Generated);
    }
    EXPECT_EQ(control->player.Get(), player);
    EXPECT_TRUE(control->IsCallPending("GenerateEnemies"));
    EXPECT_TRUE(control->IsCallPending("ShowPieceEnv"));
}

TEST_F(GameControlTest, APieceIsShownFromTheLookAheadUntilLengthPlusThreePastItsRoot) {
    // Pieces at z = 0 (length 10) and z = 50 (raised 0 or lowered 1.5 below the hero).
    StartBattle({{"Flat", {0, 0, 0}}, {"Flat", {0, -1.5f, 50}}, {"Flat", {0, 0, 100}}});
    Step(0.5);
    struct Case {
        engine::Vec3 hero;
        std::size_t piece;
        bool shown;
    };
    // The hero's height above a piece picks the look-ahead: 25 m normally, 41 m when more than 1 m
    // higher. The piece at z 50 thus appears at 50 - 41 = 9 from above but at 50 - 25 = 25 when
    // level with it. At z 59 the last piece is 41 m off, yet the hero is just 1 m higher, so the
    // short distance applies.
    const Case cases[] = {
        {{0, 0, 13.0f}, 0, true},                               // exactly Length + 3 past the root
        {{0, 0, 13.05f}, 0, false},                             // just beyond
        {{0, 0, -25.0f}, 0, true},                              // exactly the look-ahead before it
        {{0, 0, -25.1f}, 0, false},   {{0, 0, 9.0f}, 1, true},  // 1.5 m above: seen from 41 m before the root
        {{0, 0, 8.9f}, 1, false},     {{0, -1.5f, 9.0f}, 1, false},  // level with it: only 25 m
        {{0, -1.5f, 25.0f}, 1, true}, {{0, 1.0f, 59.0f}, 2, false},  // 1 m higher is not more than 1 m
    };
    for (const Case& c : cases) {
        PutHeroAt(c.hero);
        // Called directly, so each position is judged at once and without waiting for the timed
        // pass.
        control->ShowPieceEnv();
        EXPECT_EQ(Shown(c.piece), c.shown)
            << "hero at z " << c.hero.z << " y " << c.hero.y << ", piece " << c.piece;
    }
}

TEST_F(GameControlTest, TheVisibilityPassRunsEveryQuarterSecondFromHalfASecond) {
    StartBattle({{"Flat", {0, 0, 0}}, {"Flat", {0, 0, 60}}});
    // The times straddle the passes: 0.45 s is before the first, 0.55 s after it, and 0.8 s after
    // the one at 0.75 s. By then the hero at z 40 is 20 m from the second piece and well beyond z
    // 13, where the first is hidden.
    Step(0.45);
    EXPECT_TRUE(Shown(1)) << "everything is shown until the first pass, so the bake covers the level";
    Step(0.1);
    EXPECT_FALSE(Shown(1));
    PutHeroAt({0, 0, 40});
    Step(0.25);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
}

TEST_F(GameControlTest, TheOpeningCuePlaysOnEveryThirdLevelOnly) {
    for (int levelIndex : {0, 1, 2, 3, 4, 6}) {
        StartBattle({{"Flat", {0, 0, 0}}}, levelIndex);
        Step(kStep);
        const bool expected = levelIndex % 3 == 0;
        EXPECT_EQ(Played("musicBegin"), expected ? 1u : 0u) << "levelIndex " << levelIndex;
        // The old controller has to go first, because a second one would destroy its own object.
        // The old hero goes too, so that a single object carries the tag.
        world.Destroy(control->Owner());
        world.Destroy(player->Owner());
        Step(kStep);
        world.GetService<engine::Audio>().Recording()->ClearLog();
    }
}

TEST_F(GameControlTest, GatedCuesDropRepeatsUntilTheirGateReopens) {
    StartBattle({{"Flat", {0, 0, 0}}});
    Step(kStep);
    control->PlayMissileHitSFX(0.1f);
    Step(1.0);
    control->PlayMissileHitSFX(0.1f);
    EXPECT_EQ(Played("sfxMissileExplosion"), 1u) << "a second blast 1 s later is not heard";
    Step(2.6);
    control->PlayMissileHitSFX(0.1f);
    EXPECT_EQ(Played("sfxMissileExplosion"), 2u) << "one 3.6 s after the first is";

    control->PlayCatchHammerSFX(0.05f);
    // The three calls fall at 0, 0.1 and 0.2 s and two are heard, so this gate is much shorter
    // than the one for blasts.
    Step(0.1);
    control->PlayCatchHammerSFX(0.05f);  // the catch and a body slam share the gate
    Step(0.1);
    control->PlayCatchHammerSFX(0.05f);
    EXPECT_EQ(Played("sfxCatchHammer"), 2u);

    // The gate closed at the second blast; a pause holds it closed, however long.
    world.SetTimeScale(0.0f);
    // Ticks go on at time scale 0 but game time stands still, so these 5 s bring the gate no
    // closer to opening. Together with the 0.2 s before the pause, the 3.5 s below make 3.7 s of
    // play since the second blast.
    Step(5.0);
    world.SetTimeScale(1.0f);
    control->PlayMissileHitSFX(0.1f);
    EXPECT_EQ(Played("sfxMissileExplosion"), 2u);
    Step(3.5);
    control->PlayMissileHitSFX(0.1f);
    EXPECT_EQ(Played("sfxMissileExplosion"), 3u);
}

TEST_F(GameControlTest, ASecondControllerGivesWayAndANewSceneTakesOver) {
    StartBattle({{"Flat", {0, 0, 0}}});
    engine::SceneObject& second = world.CreateObject("Second");
    // The returned reference is dropped on purpose: the object is already destroyed when
    // AddComponent returns, without a step in between.
    second.AddComponent<GameControl>();
    EXPECT_FALSE(second.IsAlive()) << "a duplicate destroys its own object";
    EXPECT_EQ(GameControl::Instance(), control);

    world.Destroy(control->Owner());
    // Null straight after Destroy, with no step taken, so a new controller can take over within
    // the same frame.
    EXPECT_EQ(GameControl::Instance(), nullptr) << "a destroyed controller counts as absent";
    engine::SceneObject& third = world.CreateObject("Third");
    auto& next = third.AddComponent<GameControl>();
    EXPECT_EQ(GameControl::Instance(), &next);
}

TEST_F(GameControlTest, MissingAssetsStopTheBattleWithAClearError) {
    StartBattle({{"Flat", {0, 0, 0}}});
    // Done before the first step because the hero is looked up when the controller starts.
    player->Owner().SetTag("Untagged");
    try {
        Step(kStep);
        // FAIL returns from the test, which suits a single case; the table test below uses
        // ADD_FAILURE so that its loop goes on.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no object is tagged \"Player\""), std::string::npos)
            << error.what();
    }
}

TEST_F(GameControlTest, ALevelWithoutEnemiesABossOrAThrowSpacingIsRefusedByName) {
    struct Case {
        const char* what;
        std::function<void(LevelConfigProperties&)> spoilLevel;
        int indexThrow;
        const char* problem;
    };
    // The boss case also raises numBoss, since the default level asks for no boss. "Ghost" is
    // added beside a valid template, so one bad name in the list is enough to refuse the level.
    const Case cases[] = {
        {"no enemies", [](auto& l) { l.enemyPrefabs.clear(); }, 5,
         "level 1: the enemy template list is empty"},
        {"no throwers", [](auto& l) { l.throwEnemyPrefabs.clear(); }, 5,
         "level 1: the throwing enemy template list is empty"},
        {"no boss", [](auto& l) { l.numBoss = 2, l.bossPrefab = {}; }, 5, "level 1: no boss template"},
        {"a missing enemy", [](auto& l) { l.enemyPrefabs.emplace_back("Ghost"); }, 5,
         "level 1: no enemy template \"Ghost\""},
        {"indexThrow 0", [](auto&) {}, 0, "level 1: indexThrow is 0, it must be at least 1"},
    };
    const LevelConfigProperties good = level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restored for each case, otherwise the faults would pile up and an earlier one could be
        // reported.
        level = good;
        c.spoilLevel(level);
        StartBattle({{"Single", {0, 0, 0}}}, 1, {true});
        // Set after StartBattle because the controller does not exist before it, and before the
        // step that checks it.
        control->indexThrow = c.indexThrow;
        try {
            Step(kStep);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
        EndBattle();
    }
}

TEST_F(GameControlTest, EveryFifthSpawnThrowsOnlyOnFarAttackPiecesAndEnemiesFaceTheHero) {
    // Three pieces of six points give spawn indices 0 to 17, with 12 to 17 on the piece without
    // far attacks.
    StartBattle({{"Six", {0, 0, 0}}, {"Six", {0, 0, 12}}, {"Six", {0, 0, 24}}}, 1, {true, true, false});
    Step(0.3);
    // From the origin, the first pass reaches about 23 m, which leaves the third piece out. From z
    // 18 its farthest point, at z 35, is 17 m away, so the next pass completes all 18.
    PutHeroAt({0, 0, 18});
    Step(0.25);
    ASSERT_EQ(control->enemiesGenerated, 18);
    for (int i = 0; i < 18; ++i) {
        const engine::Vec3 point = control->points[static_cast<std::size_t>(i)].obj->Position();
        // Every fifth index is due to throw, but index 15 falls on the third piece and becomes an
        // ordinary enemy.
        const bool throwing = i == 0 || i == 5 || i == 10;  // 15 is on the piece without far attacks
        EXPECT_EQ(SpawnedAt(point), std::vector<std::string>{throwing ? "Thrower" : "Foe"})
            << "spawn index " << i;
    }
    // Made while the hero stood at the origin: the first enemy looks back at it, along -z.
    const engine::SceneObject* first = Enemies("Thrower").front();
    EXPECT_NEAR(first->GetTransform().Forward().z, -1.0f, 1e-4f);
}

TEST_F(GameControlTest, PointsBehindOrOutOfReachOrOnHiddenPiecesWait) {
    StartBattle({{"Flat", {0, 0, 0}}, {"Flat", {0, 0, 30}}, {"Flat", {0, -1.5f, 60}}});
    // Moved before the controller starts, so the first pass already finds z 2 behind the hero.
    PutHeroAt({0, 0, 5});
    Step(0.3);
    // Behind the hero (z 2) and beyond 23 m (z 32, 38): nothing; z 8 is in reach.
    EXPECT_EQ(control->enemiesGenerated, 1);
    EXPECT_TRUE(control->points[1].Generated);
    EXPECT_FALSE(control->points[0].Generated) << "a point passed stays unproduced";
    // 1.5 m above the last piece the reach is 39 m, but the piece is hidden until the hero nears it.
    PutHeroAt({0, 0, 23.5f});
    // Long enough for two passes of each kind. At the first, the visibility pass shows the last
    // piece, 36.5 m away and 1.5 m lower; a spawning pass can then use its point at z 62, which is
    // 38.5 m off and inside the 39 m reach. The point at z 68 is 44.5 m off and waits.
    Step(0.5);
    EXPECT_EQ(control->enemiesGenerated, 4) << "z 32 and 38 in reach, and z 62 with the longer reach";
    EXPECT_TRUE(control->isGenerating) << "the last point has not produced yet";
}

TEST_F(GameControlTest, TheBossWaveStandsSideBySideAtTheLastPoint) {
    level.numBoss = 3;
    StartOnePointBattle();
    Step(0.3);
    const auto bosses = Enemies("Chief");
    ASSERT_EQ(bosses.size(), 3u);
    EXPECT_EQ(control->enemiesGenerated, 3);
    // Bosses alternate sides, each 1.5 m times its index from the point: 0, then -1.5, then +3.
    // The z may be that of the point or 1 m to either side, so the check below accepts all three.
    const float xs[] = {0.0f, -1.5f, 3.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        const engine::Vec3 at = bosses[k]->GetTransform().Position();
        EXPECT_NEAR(at.x, xs[k], 1e-4f) << k;
        const float dz = at.z - 6.0f;
        EXPECT_TRUE(std::abs(dz) < 1e-4f || std::abs(dz - 1.0f) < 1e-4f || std::abs(dz + 1.0f) < 1e-4f) << dz;
    }
}

TEST_F(GameControlTest, AKillWhileTheWavesRunNeverEndsTheBattleAndTheLastKillAfterWinsIt) {
    StartBattle({{"Flat", {0, 0, 0}}, {"Flat", {0, 0, 30}}});
    Step(0.3);
    ASSERT_EQ(control->enemiesGenerated, 2);
    // One call stands for one enemy's death. The two calls match the two enemies made, so only the
    // unfinished waves hold back the win.
    control->CheckEndGame();
    control->CheckEndGame();
    EXPECT_TRUE(Ends().empty()) << "every enemy made is dead, but the waves go on";
    PutHeroAt({0, 0, 20});
    // From z 20 the points at z 32 and 38 come within reach, and the pass at 0.5 s produces both.
    Step(0.25);
    EXPECT_EQ(control->enemiesGenerated, 4);
    Step(0.25);
    EXPECT_FALSE(control->isGenerating) << "the pass after the last point ends the waves";
    EXPECT_FALSE(control->IsCallPending("GenerateEnemies"));
    // Deaths are counted over the whole battle: with two from before, this is the third of four
    // and the next one wins.
    control->CheckEndGame();
    EXPECT_TRUE(Ends().empty());
    control->CheckEndGame();
    EXPECT_EQ(Ends(), std::vector<std::string>{"WinTheGame"});
    EXPECT_TRUE(control->gameWin);
}

TEST_F(GameControlTest, EnemiesAllDeadBeforeTheWavesEndAreAWinAtThePassThatEndsThem) {
    StartOnePointBattle();
    Step(0.3);
    ASSERT_EQ(control->enemiesGenerated, 1);
    // The one enemy dies between the pass at 0.25 s and the one at 0.5 s. No further kill will
    // come, so the pass that ends the waves must check for the win itself.
    control->CheckEndGame();
    EXPECT_TRUE(Ends().empty());
    Step(0.25);
    EXPECT_FALSE(control->isGenerating);
    EXPECT_EQ(Ends(), std::vector<std::string>{"WinTheGame"});
}

TEST_F(GameControlTest, TheLastKillWhileTheHeroIsDeadLosesTheBattleOnce) {
    StartOnePointBattle();
    Step(0.55);
    // Setting the flag directly skips HealthStatus, so no loss is recorded yet and the last kill
    // has to declare it.
    player->dead = true;  // as if its last life went without a word
    control->CheckEndGame();
    EXPECT_EQ(Ends(), std::vector<std::string>{"LoseTheGame"});
    EXPECT_FALSE(control->gameWin);

    // A death that already lost the battle is not lost again by the last kill.
    EndBattle();
    StartBattle({{"Flat", {0, 0, 0}}});
    Step(0.3);
    PutHeroAt({0, 0, 3});
    Step(0.5);
    ASSERT_FALSE(control->isGenerating);
    player->health = 1;
    // This takes the last life and records the loss. The two kills that follow account for both
    // enemies of the piece and must add nothing.
    player->HealthStatus();
    control->CheckEndGame();
    control->CheckEndGame();
    EXPECT_EQ(Ends(), std::vector<std::string>{"LoseTheGame"});
}

TEST_F(GameControlTest, ALossOpensTheRevivalOfferAfterTwoSecondsOnlyWhenItOffersARevival) {
    struct Case {
        bool offers;        // when the battle is lost
        bool offersLater;   // when the offer is due
        const char* shown;  // and what opens, after
        double after;
    };
    // The offer is asked for twice, at the loss and again 2 s later. Refused at once, the shop
    // opens at 3.5 s; available at first but gone when due, the shop opens at 2 s in its place.
    for (const Case& c : {Case{true, true, "revival", 2.0}, Case{false, false, "shop", 3.5},
                          Case{true, false, "shop", 2.0}}) {
        SCOPED_TRACE(::testing::Message() << "offers " << c.offers << ", later " << c.offersLater);
        // Set again for each case because the save outlives EndBattle. With the 5 coins earned
        // below, the saved total is 25 each time.
        save.Data().coins = 20;
        StartOnePointBattle();
        Step(kStep);
        player->UpdateCoins(5);
        ui->offersRevival = c.offers;
        const double lostAt = world.GetTime().gameTime;
        control->LoseTheGame();
        // Changed after LoseTheGame returns, so the first question gets c.offers and the second
        // this value.
        ui->offersRevival = c.offersLater;  // the pause shop spent the coins meanwhile
        EXPECT_TRUE(ui->replayIcon);
        EXPECT_TRUE(crossScene->canShowBanner);
        EXPECT_EQ(save.Saved().coins, 25) << "the battle's coins are saved at once";
        Step(5.0);
        ASSERT_EQ(ui->shown.size(), 1u);
        EXPECT_EQ(ui->shown[0].first, c.shown);
        EXPECT_NEAR(ui->shown[0].second - lostAt, c.after, kStep + 1e-6);
        EXPECT_EQ(Played("sfxLose"), 1u);
        EndBattle();
    }
}

TEST_F(GameControlTest, WinningTheFirstLevelOnAFreshSaveUnlocksItAndTheNext) {
    // Level 0 of eight, so a next level exists to unlock and the game as a whole is not yet won.
    StartOnePointBattle(0, 8);
    Step(kStep);
    player->UpdateCoins(7);
    const double wonAt = world.GetTime().gameTime;
    control->WinTheGame();
    const PlayerData saved = save.Saved();
    EXPECT_EQ(saved.levels.Keys(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_FALSE(saved.win);
    EXPECT_EQ(saved.coins, 7);
    EXPECT_FALSE(ui->replayIcon);
    Step(1.55);
    EXPECT_EQ(Played("sfxWin"), 1u);
    Step(2.5);
    ASSERT_EQ(ui->shown.size(), 1u);
    // The steps above run to 4.05 s after the win, past the 3.5 s at which the shop is due.
    EXPECT_NEAR(ui->shown[0].second - wonAt, 3.5, kStep + 1e-6);
}

TEST_F(GameControlTest, WinningTheLastLevelWinsTheGameAndLoadsTheClosingSceneInstead) {
    bool closing = false;
    world.Scenes().Register({"CutScene", [&](engine::World&) { closing = true; }, {}});
    // With key 0 already present, the list checked below shows that the win added no key, not even
    // 8, which would lie past the last index, 7.
    save.Data().levels.Set(0, true);
    StartOnePointBattle(7, 8);
    Step(kStep);
    control->WinTheGame();
    const PlayerData saved = save.Saved();
    EXPECT_TRUE(saved.win);
    EXPECT_EQ(saved.levels.Keys(), std::vector<std::int32_t>{0}) << "no key beyond the catalogue";
    Step(4.4);
    EXPECT_FALSE(closing);
    // The UI is read while the battle scene still exists; after the next step its object is gone.
    EXPECT_TRUE(ui->shown.empty());
    Step(0.15);
    // The closing scene in place of the shop; the battle's UI went with the battle scene.
    EXPECT_TRUE(closing);
}

TEST_F(GameControlTest, ABattleThatEndsTwiceCreditsEachCoinOnce) {
    save.Data().coins = 100;
    StartOnePointBattle();
    Step(kStep);
    // The 10 coins stay with the hero until the loss credits them, giving 110. The 4 earned while
    // dead are saved at once, giving 114. After the revival, 5 wait for the second loss, and 2
    // more earned while dead bring 121. The last 3 come with the win, for 124. The hero's own
    // count is the sum, 24.
    player->UpdateCoins(10);
    player->health = 1;
    player->HealthStatus();
    EXPECT_EQ(save.Saved().coins, 110);
    player->UpdateCoins(4);  // a kill after the death: no end comes to credit it
    EXPECT_EQ(save.Saved().coins, 114);
    player->Revival();
    player->UpdateCoins(5);
    EXPECT_EQ(save.Saved().coins, 114) << "the battle goes on; its end credits";
    // A single hit loses the battle again here, because the hero comes back from a revival with
    // one life.
    player->HealthStatus();
    player->UpdateCoins(2);
    EXPECT_EQ(save.Saved().coins, 121);
    player->Revival();
    player->UpdateCoins(3);
    control->WinTheGame();
    EXPECT_EQ(save.Saved().coins, 124);
    EXPECT_EQ(player->coins, 24);
    EXPECT_EQ(Ends(),
              (std::vector<std::string>{"LoseTheGame", "Revival", "LoseTheGame", "Revival", "WinTheGame"}));
}

TEST_F(GameControlTest, CoinsNearTheLimitOfTheSaveStopAtTheLimit) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Three below the limit, so crediting 10 coins would overflow a 32-bit count; the sum must
    // stop at the maximum.
    save.Data().coins = kMax - 3;
    StartOnePointBattle();
    Step(kStep);
    player->UpdateCoins(10);
    control->LoseTheGame();
    EXPECT_EQ(save.Saved().coins, kMax);
    player->Revival();
    // Written directly to bring the battle's own count to its edge, since that count is limited
    // separately from the saved one.
    player->coins = kMax - 1;  // a battle's own count at its limit
    player->UpdateCoins(5);
    EXPECT_EQ(player->coins, kMax);
    EXPECT_EQ(ui->coins, kMax);
    control->WinTheGame();
    EXPECT_EQ(save.Saved().coins, kMax);
}

TEST_F(GameControlTest, AWonBattleStaysWon) {
    // Eight levels make level 1 an inner one, so the win leads to the shop and not to the closing
    // scene.
    StartOnePointBattle(1, 8);
    Step(0.3);
    control->CheckEndGame();
    Step(0.25);
    ASSERT_EQ(Ends(), std::vector<std::string>{"WinTheGame"});
    EXPECT_TRUE(control->IsOver());
    // Both calls come after the win and must change nothing: no second end, no replay icon and no
    // losing sound.
    control->LoseTheGame();
    control->WinTheGame();
    EXPECT_EQ(Ends(), std::vector<std::string>{"WinTheGame"});
    EXPECT_TRUE(control->gameWin);
    EXPECT_FALSE(ui->replayIcon);
    // Covers the 3.5 s until the shop opens, so a second end would have had time to show itself.
    Step(4.0);
    EXPECT_EQ(Played("sfxLose"), 0u);
    EXPECT_EQ(Played("sfxWin"), 1u);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].first, "shop");
}

TEST_F(GameControlTest, ARevivalAfterTheLastEnemyFellWinsTheBattle) {
    StartOnePointBattle();
    Step(0.3);
    player->health = 1;
    player->HealthStatus();
    // The enemy falls while the hero is down. The kill is counted, but neither it nor the pass
    // that ends the waves may win or lose the battle again.
    control->CheckEndGame();
    Step(0.25);
    EXPECT_EQ(Ends(), std::vector<std::string>{"LoseTheGame"}) << "the waves ended with the hero down";
    // Reviving has to repeat the check for the end: no enemy is left to die and no pass is
    // pending, so nothing else would finish the battle.
    player->Revival();
    EXPECT_EQ(Ends(), (std::vector<std::string>{"LoseTheGame", "Revival", "WinTheGame"}));
}

TEST_F(GameControlTest, APauseHoldsTheEndOfTheBattleUntilPlayResumes) {
    StartOnePointBattle();
    Step(kStep);
    control->LoseTheGame();
    control->GamePause(true);
    // Ten seconds of ticks pass without game time, so the delayed sound and panel must not come
    // due.
    Step(10.0);
    EXPECT_TRUE(ui->shown.empty());
    EXPECT_EQ(Played("sfxLose"), 0u);
    control->GamePause(false);
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    Step(3.55);
    EXPECT_EQ(ui->shown.size(), 1u);
}

TEST_F(GameControlTest, ContentNamesTheUiHubByItsObject) {
    auto& registry = engine::ComponentRegistry::Instance();
    // The loader resolves the "type" strings through the registry, so the names must be registered
    // before anything is loaded.
    registry.Register<GameControl>("GameControl");
    registry.Register<RecordingUi>("RecordingUi");
    registry.Register<Plain>("Plain");
    const auto load = [&](const char* uiControl) {
        return engine::ContentLoader(world).LoadObjects(nlohmann::json::parse(std::string(R"({"objects": [
                {"name": "UI", "components": [{"type": "Plain"}, {"type": "RecordingUi"}]},
                {"name": "Battle", "components": [{"type": "GameControl", "uiControl": )") +
                                                                              uiControl + "}]}]}"),
                                                        "level.json");
    };
    // The inner quotes belong to the argument, because it is pasted into the JSON text as a value.
    const auto roots = load(R"("UI")");
    const GameControl* loaded = roots[1]->GetComponent<GameControl>();
    EXPECT_EQ(loaded->Ui(), roots[0]->GetComponent<RecordingUi>())
        << "the component that is the hub, not the first";
    try {
        // The object exists but holds just the controller, so the name resolves and the missing
        // hub is what must be reported.
        load(R"("Battle")");
        ADD_FAILURE() << "expected an error";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("\"Battle\" has no battle UI hub"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace game
