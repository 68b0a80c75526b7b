/*
 * Checks how colliders and physics settings are built from JSON, from a template and from fields
 * set in code. The scene tests pass a component list through Load, which builds one object in the
 * fixture's world, and then compare fields, membership in the physics world and ray hits. Tests
 * that alter a live shape call Step before they query physics, since the step brings the change
 * across. Bad JSON has to end in a ContentError whose path points at the fault.
 */
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Json = nlohmann::json;

class ColliderContentTest : public PhysicsFixture {
protected:
    // Wraps the list as the components of a single object named Thing, so a fault in the first
    // component has a path starting with /objects/0/components/0. The string scene.json is the
    // label that errors report as their file.
    std::vector<SceneObject*> Load(const Json& components) {
        return ContentLoader(world).LoadObjects(
            Json{{"objects", {{{"name", "Thing"}, {"components", components}}}}}, "scene.json");
    }
};

TEST_F(ColliderContentTest, EveryColliderTypeLoadsItsFieldsAndJoinsTheWorld) {
    const auto roots = Load(Json::parse(R"([
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
        {"type": "SphereCollider", "center": [0, 0, 1], "radius": 0.75},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "enabled": false},
        {"type": "MeshCollider", "mesh": {"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2]}},
        {"type": "CharacterMover", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8, "stepOffset": 0.3,
         "slopeLimit": 50}
    ])"));
    SceneObject& thing = *roots.at(0);
    const auto& box = *thing.GetComponent<BoxCollider>();
    EXPECT_TRUE(box.isTrigger);
    ExpectNear(box.center, {0, 1, 0}, 0);
    ExpectNear(box.size, {2, 3, 4}, 0);
    EXPECT_FLOAT_EQ(thing.GetComponent<SphereCollider>()->radius, 0.75f);
    const auto& capsule = *thing.GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule.height, 1.5f);
    EXPECT_FALSE(capsule.Enabled());
    EXPECT_EQ(thing.GetComponent<MeshCollider>()->mesh.TriangleCount(), 1u);
    const auto& mover = *thing.GetComponent<CharacterMover>();
    EXPECT_FLOAT_EQ(mover.slopeLimit, 50.0f);
    EXPECT_FLOAT_EQ(mover.stepOffset, 0.3f);
    // No Step has run, so loading alone must have joined the colliders. The capsule was loaded
    // disabled and must be absent, while the other four, the mover among them, must be present.
    for (Collider* collider : thing.GetComponents<Collider>()) {
        EXPECT_EQ(physics.Contains(*collider), collider->Enabled())
            << ComponentRegistry::Instance().Find(*collider)->name;
    }
}

TEST_F(ColliderContentTest, AnInstanceOfATemplateCarriesItsCollidersIntoTheWorld) {
    auto crate = world.CreateTemplate("Crate");
    auto& box = crate->AddComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    SceneObject& copy = world.Instantiate(*crate, {5, 0, 0}, kQuatIdentity);
    const auto* copied = copy.GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_TRUE(physics.Contains(*copied));
    // The template's own box must stay out of physics, or queries would hit an object that is not
    // in the scene.
    EXPECT_FALSE(physics.Contains(box));
    // The copy is 2 wide and centred at x = 5, so its near face is at 5 - 1 = 4. The ray has to
    // find it although it is a trigger.
    EXPECT_NEAR(physics.Raycast({0, 0, 0}, kVecRight, 10.0f)->distance, 4.0f, 0.01f);
}

TEST_F(ColliderContentTest, ABrokenMeshIsAContentErrorNamingTheField) {
    struct Case {
        const char* mesh;
        const char* says;
    };
    // Each mesh is broken in its own way. With three vertices the highest index is 2, so 3 is one
    // past the end, and points at x = 0, 1 and 2 on one line span no area.
    for (const Case& c : {
             Case{R"({"vertices": [[0, 0, 0]], "triangles": []})", "no triangles"},
             Case{R"({"vertices": [[0, 0, 0], [1, 0, 0]], "triangles": [0, 1]})", "multiple of 3"},
             Case{R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 3]})",
                  "names vertex 3"},
             Case{R"({"vertices": [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "triangles": [0, 1, 2]})", "zero area"},
             Case{R"({"vertices": [[0, 0, 0]], "triangles": [-1, 0, 0]})", "out of range"},
             Case{R"({"vertex": [], "triangles": []})", "unknown key"},
         }) {
        const Json components = Json::array({{{"type", "MeshCollider"}, {"mesh", Json::parse(c.mesh)}}});
        try {
            Load(components);
            ADD_FAILURE() << "loaded " << c.mesh;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "scene.json");
            // rfind with position 0 tests for a prefix, so the error may point deeper, at a single
            // index or key within the mesh.
            EXPECT_EQ(error.JsonPath().rfind("/objects/0/components/0/mesh", 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    // Six loads have failed by now, and none may leave its object behind.
    EXPECT_EQ(world.Find("Thing"), nullptr) << "nothing half-built stays";
}

TEST_F(ColliderContentTest, ADegenerateShapeIsLeftOutWithAReasonUntilItIsFixed) {
    SceneObject& thing = world.CreateObject("Thing");
    thing.GetTransform().SetPosition({3, 0, 0});
    struct Case {
        const char* name;
        std::function<Collider&()> make;
        std::function<void(Collider&)> fix;
    };
    // All cases add to the same object at x = 3, in the path of the ray cast from the origin along
    // +x. The mesh needs no spoiling below, because a new one is already empty.
    const std::vector<Case> cases{
        {"zero radius sphere", [&]() -> Collider& { return thing.AddComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 0.5f; }},
        {"flat box", [&]() -> Collider& { return thing.AddComponent<BoxCollider>(); },
         [](Collider& c) {
             static_cast<BoxCollider&>(c).size = {1, 1, 1};
         }},
        {"capsule of negative height", [&]() -> Collider& { return thing.AddComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 1.0f; }},
        {"empty mesh", [&]() -> Collider& { return thing.AddComponent<MeshCollider>(); },
         [](Collider& c) {
             // The triangle lies in the local plane x = 0 and surrounds the local origin, so the
             // ray passes through its inside.
             static_cast<MeshCollider&>(c).mesh = {{{0, -1, -1}, {0, 1, -1}, {0, 0, 1}}, {0, 1, 2}};
         }},
    };
    for (const Case& c : cases) {
        Collider* collider = nullptr;
        {
            // The bad value is set before the scope closes, so the collider never joins with its
            // valid defaults.
            World::BuildScope scope(world);
            collider = &c.make();
            if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) sphere->radius = 0.0f;
            if (auto* box = dynamic_cast<BoxCollider*>(collider)) box->size = {1, 0, 1};
            if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) capsule->height = -1.0f;
        }
        Step();
        EXPECT_FALSE(collider->Problem().empty()) << c.name;
        EXPECT_FALSE(physics.Contains(*collider)) << c.name;
        EXPECT_FALSE(physics.Raycast({0, 0, 0}, kVecRight, 10.0f).has_value()) << c.name;
        // The fix writes a plain field and notifies nobody; the next Step has to notice it and let
        // the collider in.
        c.fix(*collider);
        Step();
        EXPECT_TRUE(collider->Problem().empty()) << c.name << ": " << collider->Problem();
        EXPECT_TRUE(physics.Raycast({0, 0, 0}, kVecRight, 10.0f).has_value()) << c.name;
        // A collider left here would answer the next case's ray and break its expectation of no
        // hit.
        world.Destroy(*collider);
        Step();
    }
}

TEST_F(ColliderContentTest, AMoverTooShortForItsRadiusIsLeftOut) {
    SceneObject& hero = world.CreateObject("Hero");
    auto& mover = hero.AddComponent<CharacterMover>();
    mover.height = 0.5f;
    Step();
    EXPECT_NE(mover.Problem().find("twice its radius"), std::string::npos);
    mover.Move({1, 0, 0});  // harmless
    // The tolerance is 0: a mover that is left out must not shift at all, even when told to move 1
    // m.
    ExpectNear(hero.GetTransform().Position(), kVecZero, 0);
}

TEST_F(ColliderContentTest, PhysicsSettingsLoadFromJsonWithClearErrors) {
    const PhysicsSettings settings = PhysicsSettings::FromJson(
        Json::parse(R"({"gravity": [0, -20, 0], "ignoredLayerPairs": [[8, 9], [10, 10]]})"), "physics.json");
    EXPECT_FLOAT_EQ(settings.gravity.y, -20.0f);
    EXPECT_FALSE(settings.LayersContact(8, 9));
    EXPECT_FALSE(settings.LayersContact(9, 8));
    EXPECT_FALSE(settings.LayersContact(10, 10));
    // Layers 8 and 10 both appear in ignored pairs, but not with each other, so they still touch.
    EXPECT_TRUE(settings.LayersContact(8, 10));
    EXPECT_TRUE(PhysicsSettings{}.LayersContact(31, 0)) << "every pair contacts by default";

    struct Case {
        const char* json;
        const char* path;
    };
    // The path names the narrowest faulty element: 32 is the second entry of pair 0, giving /0/1,
    // while a pair lacking its partner is reported as a whole. An empty path means the document
    // itself.
    for (const Case& c : {Case{R"({"ignoredLayerPairs": [[8, 32]]})", "/ignoredLayerPairs/0/1"},
                          Case{R"({"ignoredLayerPairs": [[8]]})", "/ignoredLayerPairs/0"},
                          Case{R"({"gravity": [0, "down", 0]})", "/gravity/1"},
                          Case{R"({"layers": []})", "/layers"}, Case{R"([1, 2])", ""}}) {
        try {
            PhysicsSettings::FromJson(Json::parse(c.json), "physics.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.JsonPath(), c.path) << error.what();
        }
    }
    const auto file = std::filesystem::temp_directory_path() / "kelm-physics-settings-test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << R"({"ignoredLayerPairs": [[1, 2]]})";
    EXPECT_FALSE(PhysicsSettings::Load(file).LayersContact(2, 1));
    std::filesystem::remove(file);
    // With the file gone, loading must throw instead of falling back to default settings.
    EXPECT_THROW(PhysicsSettings::Load(file), ContentError);
}

}  // namespace
}  // namespace engine::test
