#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/PieceProperties.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

class CatalogueContentTest : public ContentFixture {
protected:
    CatalogueContentTest() : catalogue(LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"))) {}

    const std::vector<Piece>& Sections(std::size_t layout) const { return catalogue.levelData->levels[layout].Sections; }

    float LengthOf(const Piece& piece) {
        return world.Templates().Get(piece.piecePrefab.Name()).GetComponent<PieceProperties>()->Length;
    }

    // Builds a layout as the battle controller does; returns its spawn points' world positions
    // in spawn order.
    std::vector<engine::Vec3> Assemble(std::size_t layout) {
        std::vector<engine::Vec3> points;
        for (const Piece& piece : Sections(layout)) {
            engine::SceneObject& copy = world.Instantiate(*piece.piecePrefab.Get(), piece.postion, engine::kQuatIdentity);
            for (const auto& point : copy.GetComponent<PieceProperties>()->points) points.push_back(point->Position());
        }
        Step(kStep);
        return points;
    }

    void Clear() {
        for (engine::SceneObject* root : world.Roots()) world.Destroy(*root);
        Step(kStep);
    }

    LevelCatalogue catalogue;
};

TEST_F(CatalogueContentTest, TheCatalogueNamesTemplatesThatExistAndHasEnoughLevels) {
    EXPECT_NO_THROW(catalogue.CheckTemplates(world.Templates()));
    ASSERT_GE(catalogue.levelData->levels.size(), 2u);
    for (std::size_t i = 0; i < catalogue.levelData->levels.size(); ++i) EXPECT_GE(Sections(i).size(), 6u) << "layout " << i;
    const auto& levels = catalogue.levelConfig->levels;
    ASSERT_GE(levels.size(), 6u);
    // Several levels share a layout and differ in their enemies or bosses.
    for (std::size_t layout = 0; layout < catalogue.levelData->levels.size(); ++layout) {
        std::set<std::string> variants;
        for (const LevelConfigProperties& level : levels) {
            if (static_cast<std::size_t>(level.levelIndexEnv) != layout) continue;
            std::string variant = std::to_string(level.numBoss);
            for (const auto& t : level.enemyPrefabs) variant += "," + t.Name();
            for (const auto& t : level.throwEnemyPrefabs) variant += ";" + t.Name();
            variants.insert(variant);
        }
        EXPECT_GE(variants.size(), 2u) << "layout " << layout;
    }
}

TEST_F(CatalogueContentTest, EachLayoutStartsUnderTheHeroChainsItsPiecesAndClimbsAndFalls) {
    for (std::size_t layout = 0; layout < catalogue.levelData->levels.size(); ++layout) {
        const auto& sections = Sections(layout);
        EXPECT_LE(sections.front().postion.z, 0.0f) << "layout " << layout;
        EXPECT_GT(sections.front().postion.z + LengthOf(sections.front()), 0.0f) << "layout " << layout;
        EXPECT_FLOAT_EQ(sections.front().postion.y, 0.0f) << "layout " << layout << ": the hero starts at the origin";
        float highest = sections.front().postion.y, lowest = highest;
        for (std::size_t i = 1; i < sections.size(); ++i) {
            const Piece& before = sections[i - 1];
            EXPECT_FLOAT_EQ(sections[i].postion.z, before.postion.z + LengthOf(before))
                << "layout " << layout << ": piece " << i << " starts where the one before ends";
            EXPECT_FLOAT_EQ(sections[i].postion.x, 0.0f) << "layout " << layout;
            highest = std::max(highest, sections[i].postion.y);
            lowest = std::min(lowest, sections[i].postion.y);
        }
        const float start = sections.front().postion.y;
        EXPECT_GT(highest, start + 1.0f) << "layout " << layout << " has a raised stretch";
        EXPECT_LT(lowest, highest - 1.0f) << "layout " << layout << " has a lower stretch";

        Assemble(layout);
        EXPECT_NEAR(GroundAt(0.0f, 0.0f, 1.0f).value_or(-100.0f), 0.0f, 0.01f) << "ground under the hero's start";
        for (std::size_t i = 1; i < sections.size(); ++i) {
            const float z = sections[i].postion.z;
            const auto before = GroundAt(0.0f, z - 0.05f, sections[i].postion.y + 2.0f);
            const auto after = GroundAt(0.0f, z + 0.05f, sections[i].postion.y + 2.0f);
            ASSERT_TRUE(before && after) << "layout " << layout << " at z " << z;
            EXPECT_NEAR(*before, *after, 0.05f) << "layout " << layout << ": a step where piece " << i << " begins";
        }
        // The first ten metres along +z are a clear run.
        const auto blocked = world.GetService<engine::PhysicsWorld>().SphereCast(
            {0.0f, 0.9f, 0.0f}, 0.4f, engine::kVecForward, 10.5f, layers::kObstacleMask, engine::TriggerHits::Ignore);
        EXPECT_FALSE(blocked.has_value()) << "layout " << layout << ": " << (blocked ? blocked->object->Name() : "");
        Clear();
    }
}

TEST_F(CatalogueContentTest, EveryLayoutHasSpawnPointsAndItsLastLiesFarthestAlongZ) {
    for (std::size_t layout = 0; layout < catalogue.levelData->levels.size(); ++layout) {
        const std::vector<engine::Vec3> points = Assemble(layout);
        ASSERT_GE(points.size(), 6u) << "layout " << layout;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            EXPECT_LT(points[i].z, points.back().z) << "layout " << layout << ": point " << i;
        }
        Clear();
    }
}

// The navigation bake the battle runs, then the hero walked by its own mover along the path
// from its start to the boss's spawn point: the way through exists, goes round the obstacles,
// and has no gap the hero falls through.
TEST_F(CatalogueContentTest, TheHeroCanWalkFromItsStartToTheBossAlongTheNavigationMesh) {
    for (std::size_t layout = 0; layout < catalogue.levelData->levels.size(); ++layout) {
        const std::vector<engine::Vec3> points = Assemble(layout);
        engine::SceneObject& control = world.CreateObject("Navigation");
        auto& surface = control.AddComponent<engine::NavSurface>();
        surface.walkableLayers = layers::kWalkableMask;
        surface.obstacleLayers = layers::kObstacleMask;
        const engine::NavBakeResult baked = surface.Bake();
        ASSERT_TRUE(baked) << "layout " << layout << ": " << baked.error;
        auto& nav = world.GetService<engine::NavWorld>();
        std::vector<engine::Vec3> corners;
        ASSERT_EQ(nav.FindPath(engine::kVecZero, points.back(), corners), engine::NavPathStatus::Complete)
            << "layout " << layout;
        EXPECT_GT(corners.size(), 2u) << "layout " << layout << ": the way bends round something";

        // Nothing of the mesh lies inside the boulders in the middle of the way.
        for (const Piece& piece : Sections(layout)) {
            if (piece.piecePrefab.Name() != "MeadowRocks") continue;
            const engine::Vec3 boulder = piece.postion + engine::Vec3{0.8f, 0.0f, 8.0f};
            if (const auto nearest = nav.NearestPoint(boulder, {0.5f, 1.0f, 0.5f})) {
                const engine::Vec2 away{nearest->x - boulder.x, nearest->z - boulder.z};
                EXPECT_GT(glm::length(away), 1.0f) << "layout " << layout;
            }
        }

        engine::SceneObject& hero = world.Instantiate(world.Templates().Get(kHeroTemplate), engine::kVecZero,
                                                      engine::kQuatIdentity);
        auto* mover = hero.GetComponent<engine::CharacterMover>();
        const float speed = 5.0f;
        std::size_t next = 1;
        float lowest = 0.0f;
        for (int frame = 0; frame < 60 * 60 && next < corners.size(); ++frame) {
            engine::Vec3 to = corners[next] - hero.GetTransform().Position();
            to.y = 0.0f;
            if (glm::length(to) < 0.3f) {
                ++next;
                continue;
            }
            mover->Move(glm::normalize(to) * speed * static_cast<float>(kStep));
            world.Tick(kStep);
            lowest = std::min(lowest, hero.GetTransform().Position().y);
        }
        EXPECT_EQ(next, corners.size()) << "layout " << layout << ": stuck before corner " << next << " at "
                                        << hero.GetTransform().Position().z;
        EXPECT_LT(glm::distance(hero.GetTransform().Position(), points.back()), 1.0f) << "layout " << layout;
        EXPECT_GT(lowest, -3.5f) << "layout " << layout << ": the hero fell";
        Clear();
    }
}

TEST_F(CatalogueContentTest, TheLayerMatrixKeepsWeaponsForBodiesAndOffTheGround) {
    const engine::PhysicsSettings settings = engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json"));
    using namespace layers;
    struct Pair {
        int a, b;
        bool contact;
    };
    const std::vector<Pair> pairs{
        {kPlayer, kWalkable, true},         {kPlayer, kObstacle, true},      {kEnemy, kWalkable, true},
        {kPlayer, kEnemy, true},            {kPlayerWeapon, kEnemy, true},   {kEnemyWeapon, kPlayer, true},
        {kEnemyWeapon, kPlayerWeapon, true}, {kDefault, kDefault, true},
        {kPlayerWeapon, kWalkable, false},  {kPlayerWeapon, kObstacle, false}, {kEnemyWeapon, kWalkable, false},
        {kEnemyWeapon, kEnemy, false},      {kPlayerWeapon, kPlayer, false},  {kWalkable, kObstacle, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(settings.LayersContact(p.a, p.b), p.contact) << p.a << " and " << p.b;
        EXPECT_EQ(settings.LayersContact(p.b, p.a), p.contact) << p.b << " and " << p.a;
    }
}

}  // namespace
}  // namespace game::test
