#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/GameControl.h"
#include "game/data/DataComponents.h"
#include "game/data/PieceProperties.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// A battle on flat pieces 10 m long, each with a floor and two spawn points, the hero at the
// origin and one level that may be given any levelIndex.
class GameControlTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        RegisterDataComponents();
        AddPieceTemplate("Flat", 10.0f, {2.0f, 8.0f});
        AddPieceTemplate("Single", 12.0f, {6.0f});
        engine::SceneObject& state = world.CreateObject("CrossScene");
        crossScene = &state.AddComponent<CrossScene>();
    }

    void AddPieceTemplate(const std::string& name, float length, std::vector<float> pointZ) {
        auto root = world.CreateTemplate(name);
        auto& properties = root->AddComponent<PieceProperties>();
        properties.Length = length;
        engine::SceneObject& floor = root->CreateChild("Floor");
        floor.GetTransform().SetLocalPosition({0.0f, -0.5f, length / 2.0f});
        floor.AddComponent<engine::BoxCollider>().size = {12.0f, 1.0f, length};
        for (std::size_t i = 0; i < pointZ.size(); ++i) {
            engine::SceneObject& point = root->CreateChild("Point" + std::to_string(i));
            point.GetTransform().SetLocalPosition({0.0f, 0.0f, pointZ[i]});
            properties.points.emplace_back(point.GetTransform());
        }
        world.Templates().Add(std::move(root));
    }

    // Selects a level whose layout is the pieces given, and starts the battle scene.
    void StartBattle(std::vector<std::pair<std::string, engine::Vec3>> layout, int levelIndex = 1,
                     std::vector<bool> farAttack = {}) {
        auto levels = std::make_shared<Levels>();
        LevelConfigProperties entry;
        entry.levelIndex = levelIndex;
        entry.enemyPrefabs = {engine::TemplateRef("Flat")};
        levels->levels.resize(static_cast<std::size_t>(levelIndex) + 1, entry);
        for (int i = 0; i <= levelIndex; ++i) levels->levels[static_cast<std::size_t>(i)].levelIndex = i;
        auto data = std::make_shared<LevelData>();
        LevelProperties properties;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            properties.Sections.push_back(
                {engine::TemplateRef(layout[i].first), layout[i].second, i < farAttack.size() && farAttack[i]});
        }
        data->levels.push_back(properties);
        crossScene->levelConfig = levels;
        crossScene->levelData = data;
        crossScene->setLevelWillLoad(levelIndex);

        engine::World::BuildScope scope(world);
        engine::SceneObject& hero = world.CreateObject("Hero");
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
    }

    static std::shared_ptr<const engine::SoundClip> Clip(const std::string& name) {
        return engine::SoundClip::FromSamples(name, std::vector<float>(441, 0.1f));
    }
    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    std::size_t Played(const std::string& clip) {
        std::size_t count = 0;
        for (const auto& event : world.GetService<engine::Audio>().Log()) count += event.op == "oneShot" && event.clip == clip;
        return count;
    }
    void PutHeroAt(const engine::Vec3& position) { player->GetTransform().SetPosition(position); }
    bool Shown(std::size_t piece) const { return control->pieces.at(piece).piece->ActiveSelf(); }

    engine::World world;
    CrossScene* crossScene = nullptr;
    PlayerController* player = nullptr;
    GameControl* control = nullptr;
};

TEST_F(GameControlTest, StartBuildsThePiecesAndNumbersSpawnPointsAcrossThem) {
    StartBattle({{"Flat", {0, 0, 0}}, {"Single", {0, 0, 10}}, {"Flat", {0, 0, 22}}}, 1, {false, true, false});
    Step(kStep);
    ASSERT_EQ(control->pieces.size(), 3u);
    EXPECT_FLOAT_EQ(control->pieces[1].Length, 12.0f);
    ASSERT_EQ(control->points.size(), 5u);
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
    const Case cases[] = {
        {{0, 0, 13.0f}, 0, true},     // exactly Length + 3 past the root
        {{0, 0, 13.05f}, 0, false},   // just beyond
        {{0, 0, -25.0f}, 0, true},    // exactly the look-ahead before it
        {{0, 0, -25.1f}, 0, false},
        {{0, 0, 9.0f}, 1, true},      // 1.5 m above: seen from 41 m before the root
        {{0, 0, 8.9f}, 1, false},
        {{0, -1.5f, 9.0f}, 1, false}, // level with it: only 25 m
        {{0, -1.5f, 25.0f}, 1, true},
        {{0, 1.0f, 59.0f}, 2, false}, // 1 m higher is not more than 1 m
    };
    for (const Case& c : cases) {
        PutHeroAt(c.hero);
        control->ShowPieceEnv();
        EXPECT_EQ(Shown(c.piece), c.shown) << "hero at z " << c.hero.z << " y " << c.hero.y << ", piece " << c.piece;
    }
}

TEST_F(GameControlTest, TheVisibilityPassRunsEveryQuarterSecondFromHalfASecond) {
    StartBattle({{"Flat", {0, 0, 0}}, {"Flat", {0, 0, 60}}});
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
    Step(0.1);
    control->PlayCatchHammerSFX(0.05f);  // the catch and a body slam share the gate
    Step(0.1);
    control->PlayCatchHammerSFX(0.05f);
    EXPECT_EQ(Played("sfxCatchHammer"), 2u);

    // The gate closed at the second blast; a pause holds it closed, however long.
    world.SetTimeScale(0.0f);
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
    second.AddComponent<GameControl>();
    EXPECT_FALSE(second.IsAlive()) << "a duplicate destroys its own object";
    EXPECT_EQ(GameControl::Instance(), control);

    world.Destroy(control->Owner());
    EXPECT_EQ(GameControl::Instance(), nullptr) << "a destroyed controller counts as absent";
    engine::SceneObject& third = world.CreateObject("Third");
    auto& next = third.AddComponent<GameControl>();
    EXPECT_EQ(GameControl::Instance(), &next);
}

TEST_F(GameControlTest, MissingAssetsStopTheBattleWithAClearError) {
    StartBattle({{"Flat", {0, 0, 0}}});
    player->Owner().SetTag("Untagged");
    try {
        Step(kStep);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no object is tagged \"Player\""), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace game
