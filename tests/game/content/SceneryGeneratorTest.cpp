/*
 * Checks the scenery that generator components build when a piece template is loaded: merged
 * meshes, obstacle boxes, vertex normals, and the errors for bad parameters. Tests of the shipped
 * pieces read the templates that ContentFixture has already loaded into the world. The others pass
 * component JSON to FaultOf, which loads it as a template named "Test" and returns the JSON path
 * of the fault, or an empty string. The result is then read back from the world's template
 * library.
 */
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/AssetPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "game/content/RockGenerator.h"
#include "game/data/PieceProperties.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

class SceneryGeneratorTest : public ContentFixture {
protected:
    // Loads one template from text; the error's JSON path, or "" when it loads.
    std::string FaultOf(const std::string& components) {
        // The argument is the inside of the components array, without brackets. Callers usually
        // put kProperties first, which makes it component 0 and the generator under test component
        // 1 in the reported paths.
        const std::string text = R"({"templates": [{"name": "Test", "components": [)" + components + "]}]}";
        try {
            engine::ContentLoader(world).LoadTemplates(nlohmann::json::parse(text), "piece.json");
        } catch (const engine::ContentError& error) {
            // A non-fatal check, so the path is still returned and compared by the caller when the
            // file name is wrong.
            EXPECT_EQ(error.File(), "piece.json");
            return error.JsonPath();
        }
        return "";
    }
    static constexpr const char* kProperties = R"({"type": "PieceProperties", "Length": 10})";
};

// The scenery of a piece is merged by material: one draw call for each.
TEST_F(SceneryGeneratorTest, EveryPieceDrawsEachOfItsMaterialsOnce) {
    for (const std::string& piece : kKitPieces) {
        std::set<std::string> materials;
        int renderers = 0;
        world.Templates().Get(piece).VisitSubtree([&](engine::SceneObject& object) {
            if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
                ++renderers;
                // Materials are compared by their dumped JSON, so two renderers whose materials
                // have equal fields add one entry to the set while the counter rises by two. The
                // sizes then differ, which means that scenery of one material was not merged.
                materials.insert(engine::FieldCodec<engine::Material>::Dump(renderer->material).dump());
            }
            return true;
        });
        // Keeps the comparison below from passing on a piece that drew nothing, where both counts
        // would be 0.
        EXPECT_GT(renderers, 5) << piece;
        EXPECT_EQ(materials.size(), static_cast<std::size_t>(renderers)) << piece;
    }
}

TEST_F(SceneryGeneratorTest, ARockStandsOnItsFootWithAnObstacleInsideIt) {
    ASSERT_EQ(
        FaultOf(
            std::string(kProperties) +
            R"(, {"type": "RockGenerator", "rocks": [{"position": [2, 1, 5], "size": [2, 1, 2], "yaw": 30}]})"),
        "");
    const engine::SceneObject& piece = world.Templates().Get("Test");
    const engine::SceneObject* obstacle = piece.FindChild("Obstacle0");
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->Layer(), layers::kObstacle);
    // The box is 0.8 of the rock's size on each axis: 2 gives 1.6 and 1 gives 0.8. Its centre,
    // checked below, lies at y 1.35, which is 0.35 of the height above the foot at y 1. Half the
    // box is 0.4, so it reaches from 0.95 to 1.75 and its bottom lies slightly under the foot.
    EXPECT_EQ(obstacle->GetComponent<engine::BoxCollider>()->size, engine::Vec3(1.6f, 0.8f, 1.6f));
    const engine::Vec3 at = obstacle->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.35f, 1e-5f);
    EXPECT_NEAR(at.z, 5.0f, 1e-5f);
    EXPECT_NEAR(engine::ToEuler(obstacle->GetTransform().LocalRotation()).y, 30.0f, 1e-3f);
    EXPECT_EQ(piece.FindChild("Obstacle1"), nullptr);
    // The debug dump writes the placement back as it was read.
    const auto dumped = engine::ComponentRegistry::Instance().Dump(*piece.GetComponent<RockGenerator>());
    // The input left out "obstacle", yet the dump includes it as true: a field that was not given
    // is written with its default.
    EXPECT_EQ(dumped["rocks"],
              nlohmann::json::parse(
                  R"([{"position": [2, 1, 5], "size": [2, 1, 2], "yaw": 30, "obstacle": true}])"));
}

// The same seeds give the same scenery on every load, so a piece looks the same on every run.
TEST_F(SceneryGeneratorTest, ThePiecesAreTheSameOnEveryLoad) {
    // Collects the vertex positions of every renderer in visiting order, so a change in the order
    // of objects or vertices counts as a difference, not only a moved vertex.
    const auto positions = [this](const char* piece) {
        std::vector<engine::Vec3> out;
        world.Templates().Get(piece).VisitSubtree([&](engine::SceneObject& object) {
            if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
                for (const auto& vertex : renderer->mesh->Vertices()) out.push_back(vertex.position);
            }
            return true;
        });
        return out;
    };
    // Held by value, so the list stays as it was when the template is loaded again on the next
    // line.
    const std::vector<engine::Vec3> first = positions("Bridge");
    engine::ContentLoader(world).LoadTemplates(engine::AssetPath("templates/pieces/Bridge.json"));
    // Exact equality without a tolerance: the same seeds must repeat the same floats.
    EXPECT_EQ(positions("Bridge"), first);
}

// Where two slopes meet (the foot and the top of a ramp, and the edge where two pieces meet),
// the ground's light turns gently instead of changing at a hard line: the ground and the path
// are lit by their normals, which agree (but for the faint tilt of the rough grass beside the
// path) wherever faces share a corner along the middle of the piece, turn by a few degrees from
// row to row, and stand up at both ends.
TEST_F(SceneryGeneratorTest, TheGroundsLightTurnsGentlyThroughEveryBendAndAcrossEverySeam) {
    for (const std::string& piece : kKitPieces) {
        const float length = world.Templates().Get(piece).GetComponent<PieceProperties>()->Length;
        for (const char* part : {"grass", "path"}) {
            const engine::SceneObject* object = world.Templates().Get(piece).FindChild(part);
            ASSERT_NE(object, nullptr) << piece << "/" << part;
            const auto* renderer = object->GetComponent<engine::MeshRenderer>();
            EXPECT_EQ(renderer->material.shading, engine::Shading::Smooth) << piece << "/" << part;
            // The path, and the grass along the middle, clear of its roughness, by rows along z.
            const bool grass = std::string(part) == "grass";
            // Vertices are grouped by z rounded to the nearest hundredth, so that float noise does
            // not split a row: 3.3951 and 3.4049 both fall under 3.4. The map is sorted by z,
            // which makes consecutive entries neighbouring rows.
            std::map<float, std::vector<engine::MeshVertex>> rows;
            for (const engine::MeshVertex& v : renderer->mesh->Vertices()) {
                if (!grass || std::fabs(v.position.x) <= 0.5f)
                    rows[std::round(v.position.z * 100.0f) / 100.0f].push_back(v);
            }
            ASSERT_GT(rows.size(), 4u) << piece << "/" << part;
            const engine::Vec3* previous = nullptr;
            for (const auto& [z, row] : rows) {
                for (const engine::MeshVertex& v : row) {
                    // For unit normals the dot product is the cosine of the angle between them, so
                    // a value above cos 2° means less than 2° apart. Each vertex is measured
                    // against the first one of its row.
                    EXPECT_GT(glm::dot(v.normal, row.front().normal), std::cos(glm::radians(2.0f)))
                        << piece << "/" << part << ": a crease at z = " << z;
                    // Any piece may follow any other, so neither end can know its neighbour. With
                    // both ends within 2° of straight up, two normals that meet at a seam differ
                    // by less than 4°.
                    if (z < 0.01f || z > length - 0.01f) {
                        EXPECT_GT(v.normal.y, std::cos(glm::radians(2.0f)))
                            << piece << "/" << part << ": the end at z = " << z;
                    }
                }
                // The first row of a part has no predecessor; from the second on, the turn between
                // rows must stay under 6°.
                if (previous != nullptr) {
                    EXPECT_GT(glm::dot(*previous, row.front().normal), std::cos(glm::radians(6.0f)))
                        << piece << "/" << part << ": the light turns sharply at z = " << z;
                }
                // Points into the map, which is not changed during this loop, so the pointer is
                // still valid for the next row.
                previous = &row.front().normal;
            }
        }
    }
}

// Each case pairs broken components with the exact path the error must carry. The path goes as
// deep as the fault allows: in the profile that turns back, corner 2 is blamed because its first
// number falls from 6 to 4, while a profile with too few corners is blamed as a whole. Of two
// grounds the second is at fault, hence components/2. Without PieceProperties there is no single
// field to name, so the path ends at the component list.
TEST_F(SceneryGeneratorTest, FaultyParametersNameTheFieldAndAddNoTemplate) {
    struct Case {
        const char* fault;
        std::string components;
        const char* path;
    };
    const std::string p = kProperties;
    const std::vector<Case> cases{
        {"a profile that turns back",
         p + R"(, {"type": "GroundGenerator", "profile": [[0, 0], [6, 1], [4, 1]]})",
         "/templates/0/components/1/profile/2"},
        {"a profile of one corner", p + R"(, {"type": "GroundGenerator", "profile": [[0, 0]]})",
         "/templates/0/components/1/profile"},
        {"an area turned inside out",
         p + R"(, {"type": "GroundGenerator", "areas": [{"x": [4, -4], "z": [0, 10]}]})",
         "/templates/0/components/1/areas/0"},
        {"a corridor of a negative width", p + R"(, {"type": "GroundGenerator", "corridor": -1})",
         "/templates/0/components/1/corridor"},
        {"a corridor that runs backwards", p + R"(, {"type": "GroundGenerator", "corridorZ": [8, 2]})",
         "/templates/0/components/1/corridorZ"},
        {"two grounds", p + R"(, {"type": "GroundGenerator"}, {"type": "GroundGenerator"})",
         "/templates/0/components/2"},
        {"cliffs that close the path", p + R"(, {"type": "CliffGenerator", "inner": 0.5})",
         "/templates/0/components/1/inner"},
        {"a flat rock", p + R"(, {"type": "RockGenerator", "rocks": [{"size": [1, 0, 1]}]})",
         "/templates/0/components/1/rocks/0/size"},
        {"a pine of no height", p + R"(, {"type": "PineGenerator", "pines": [{"height": 0}]})",
         "/templates/0/components/1/pines/0/height"},
        {"a fence of one post",
         p + R"(, {"type": "FenceGenerator", "fences": [{"from": [1, 0, 1], "to": [1, 0, 1]}]})",
         "/templates/0/components/1/fences/0"},
        {"a row of no boxes", p + R"(, {"type": "BoxGenerator", "boxes": [{"count": 0}]})",
         "/templates/0/components/1/boxes/0/count"},
        {"a misspelt placement field",
         p + R"(, {"type": "RockGenerator", "rocks": [{"postion": [0, 0, 0]}]})",
         "/templates/0/components/1/rocks/0/postion"},
        {"generators without a Length", R"({"type": "DecorGenerator"})", "/templates/0/components"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(c.components), c.path) << c.fault;
        // A failed load must not leave a partly built template behind. The cases also share the
        // name "Test", so a leftover would be there when the next one loads.
        EXPECT_FALSE(world.Templates().Contains("Test")) << c.fault;
    }
}

}  // namespace
}  // namespace game::test
