/*
 * Checks the way from JSON text to render components, and from shader sources to programs.
 * RenderContentTest wraps a list of components in a scene of one object and has ContentLoader
 * build it in the fixture's world, without opening a window. ShaderTest uses the rendering fixture
 * instead, because compiling needs a graphics context. Refused content is judged by its exact
 * message, and copied effects by the run-time state they must not carry over.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/core/TemplateCopy.h"

namespace engine::testing {
namespace {

class RenderContentTest : public ::testing::Test {
protected:
    // The loader can only build component types that are registered. This runs before each test,
    // so registering has to bear being repeated within one process.
    void SetUp() override { RegisterRenderComponents(); }
    // The argument is the text of a JSON array, pasted in unchanged. The single object has index
    // 0, which is why the error paths below begin with /objects/0/components. The result refers to
    // the object itself, not to an entry of the temporary list.
    SceneObject& Load(const char* components) {
        const std::string text =
            std::string(R"({"objects": [{"name": "Thing", "components": )") + components + "}]}";
        return *ContentLoader(world).LoadObjects(nlohmann::json::parse(text), "thing.json").front();
    }
    World world;
};

TEST_F(RenderContentTest, MeshesMaterialsAndEffectsLoadFromContent) {
    auto& thing = Load(R"([
        {"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 0.2, "height": 3, "segments": 6},
         "material": {"color": [1, 0, 0, 1], "shading": "toon", "texture": "noise", "textureScale": [2, 1]}},
        {"type": "ParticleSystem", "looping": false, "bursts": [{"time": 0.1, "count": 7}], "shape": "circle",
         "renderMode": "horizontal", "material": {"blend": "alpha", "texture": "ring"}},
        {"type": "Light", "lightType": "directional", "intensity": 2}])");
    const auto* mesh = thing.GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh->Name(), "cylinder");
    // A height of 3 centred on the origin puts the top at 1.5.
    EXPECT_NEAR(mesh->mesh->BoundsMax().y, 1.5f, 1e-5f);
    EXPECT_EQ(mesh->material.shading, Shading::Toon);
    EXPECT_EQ(mesh->material.mainTexture->Name(), "noise");
    EXPECT_EQ(mesh->material.mainTextureScale, Vec2(2, 1));
    const auto* effect = thing.GetComponent<ParticleSystem>();
    // Stops the test here if the burst is missing, since the next line indexes it.
    ASSERT_EQ(effect->bursts.size(), 1u);
    EXPECT_EQ(effect->bursts[0].count, 7);
    EXPECT_EQ(effect->shape, EmitShape::Circle);
    EXPECT_EQ(effect->material.blend, BlendMode::Alpha);
    EXPECT_EQ(effect->material.shading, Shading::Unlit) << "keys left out keep the component's defaults";
    EXPECT_EQ(thing.GetComponent<Light>()->type, LightType::Directional);
}

TEST_F(RenderContentTest, AMeshFromDataGetsNormalsFromItsClockwiseFaces) {
    auto& thing = Load(R"([{"type": "MeshRenderer", "mesh": {"name": "ramp",
        "vertices": [[0, 0, 0], [0, 1, 1], [1, 0, 0]], "triangles": [0, 1, 2]}}])");
    const auto& mesh = *thing.GetComponent<MeshRenderer>()->mesh;
    EXPECT_EQ(mesh.Name(), "ramp");
    // The content gives positions only, so this normal was worked out from the triangle.
    const Vec3 n = mesh.Vertices()[0].normal;
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    // The edges from the first corner are (0, 1, 1) and (1, 0, 0), and their cross product is (0,
    // 1, -1). A dot product of 1 means the same direction; the opposite winding would give -1.
    EXPECT_NEAR(glm::dot(n, glm::normalize(Vec3(0, 1, -1))), 1.0f, 1e-5f);
}

TEST_F(RenderContentTest, BadRenderContentNamesTheFileThePathAndTheProblem) {
    // Messages are compared whole, so rewording one, or adding a primitive or a shading to the
    // lists they quote, means changing the table too. In the mesh case the only valid index is 0,
    // as there is one vertex.
    const struct {
        const char* components;
        const char* message;
    } cases[] = {
        {R"([{"type": "MeshRenderer", "mesh": "torus"}])",
         "thing.json: at /objects/0/components/0/mesh: unknown primitive \"torus\" (box, plane, cylinder, "
         "cone, sphere, capsule)"},
        {R"([{"type": "MeshRenderer", "material": {"colour": [1, 1, 1, 1]}}])",
         "thing.json: at /objects/0/components/0/material/colour: unknown key"},
        {R"([{"type": "MeshRenderer", "material": {"texture": "marble"}}])",
         "thing.json: at /objects/0/components/0/material/texture: unknown texture \"marble\""},
        {R"([{"type": "MeshRenderer", "material": {"shading": "glossy"}}])",
         "thing.json: at /objects/0/components/0/material/shading: expected one of \"flat\", \"toon\", "
         "\"unlit\", \"smooth\""},
        {R"([{"type": "MeshRenderer", "mesh": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]}}])",
         "thing.json: at /objects/0/components/0/mesh: mesh \"data\": index 1 past the last of 1 vertices"},
        {R"([{"type": "ParticleSystem", "bursts": [{"time": 0, "count": -2}]}])",
         "thing.json: at /objects/0/components/0/bursts/0/count: a burst of a negative count"},
    };
    for (const auto& c : cases) {
        try {
            Load(c.components);
            // Does not end the test, so one accepted case does not hide the others.
            ADD_FAILURE() << "accepted " << c.components;
        } catch (const ContentError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

using ShaderTest = RenderTest;

TEST_F(ShaderTest, AShaderThatDoesNotCompileIsAClearError) {
    // This stage is valid, so the failure can only come from the fragment stage.
    const std::string vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    // The name colour is never declared, and the driver's log is expected to mention it.
    const std::string broken =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = colour; }\n";
    try {
        ShaderProgram program({"glow", vertex, broken});
        FAIL() << "a broken shader compiled";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // The message must carry both the name given to the program and the stage that failed.
        EXPECT_NE(message.find("shader \"glow\": the fragment stage does not compile: "), std::string::npos)
            << message;
        EXPECT_NE(message.find("colour"), std::string::npos)
            << "the driver's log names the fault: " << message;
    }
    window.Close();
    // With the window closed there is no context, and building a program has to end in an
    // exception.
    EXPECT_THROW(ShaderProgram({"late", vertex, broken}), std::runtime_error) << "no context";
}

TEST_F(ShaderTest, EveryLookOfTheMeshProgramCompilesAndLinks) {
    // A level builds only the looks it shows: one it never draws would otherwise go untried.
    for (const Shading shading : {Shading::Flat, Shading::Toon, Shading::Unlit, Shading::Smooth}) {
        for (const bool textured : {false, true}) {
            // Names the look in a failure, as eight programs pass through the same checks.
            SCOPED_TRACE(std::to_string(static_cast<int>(shading)) + (textured ? " textured" : ""));
            const ShaderProgram program(ShaderSources::Mesh(shading, textured));
            EXPECT_NE(program.Uniform("uViewProj"), -1);
            // Linking drops a uniform that the shader does not use, so its location shows whether
            // the texture is sampled.
            EXPECT_EQ(program.Uniform("uTexture") != -1, textured)
                << "the texture is sampled only when there is one";
        }
    }
}

TEST_F(RenderContentTest, ACopyOfAnEffectKeepsEveryFieldAndNoneOfItsParticlesOrPoints) {
    const SceneObject& effect = kelm_test::LoadTemplate(world, R"([
        {"type": "ParticleSystem", "duration": 2.5, "looping": false, "startLifetime": 3, "lifetimeJitter": 0.2,
         "startSpeed": 4, "speedJitter": 0.3, "startVelocity": [0, 1, 0], "startSize": 0.7, "sizeJitter": 0.1,
         "startColor": [1, 0.5, 0, 1], "sizeAtBirth": 0.5, "sizeAtDeath": 2, "colorAtBirth": [1, 1, 0, 1],
         "colorAtDeath": [0, 0, 1, 0.5], "gravity": 9.8, "drag": 0.4, "rateOverTime": 50,
         "bursts": [{"time": 0.1, "count": 7}], "shape": "cone", "shapeRadius": 0.2, "coneAngle": 40,
         "simulationSpace": "local", "renderMode": "stretched", "velocityScale": 0.1, "maxParticles": 64,
         "material": {"blend": "alpha", "texture": "ring", "color": [0.5, 1, 1, 1]}},
        {"type": "TrailRenderer", "time": 2, "startWidth": 0.4, "endWidth": 0.1, "minVertexDistance": 0.05,
         "emitting": true, "startColor": [1, 0, 0, 1], "endColor": [0, 1, 0, 0],
         "material": {"blend": "additive", "texture": "noise"}}])");
    SceneObject& live = world.Instantiate(effect);
    // Twenty ticks are a third of a second: at 50 a second about 16 particles, plus the burst of 7
    // at 0.1 s, which stays under the limit of 64. Each step of 0.2 exceeds the trail's smallest
    // vertex distance of 0.05, and no point reaches the trail's time of 2 s.
    for (int i = 0; i < 20; ++i) {
        live.GetTransform().SetPosition(Vec3(0.2f * static_cast<float>(i), 0, 0));
        world.Tick(1.0f / 60.0f);
    }
    const auto* playing = live.GetComponent<ParticleSystem>();
    // The copy can only prove that it left particles and points behind if the live effect has
    // some.
    ASSERT_GT(playing->ParticleCount(), 0u);
    ASSERT_GT(live.GetComponent<TrailRenderer>()->Points().size(), 1u);

    // The untouched template is copied as well as the playing instance; only the latter has
    // run-time state that could leak into its copy.
    kelm_test::CopyKeepingFields(world, effect);
    SceneObject& copy = kelm_test::CopyKeepingFields(world, live);
    const auto* particles = copy.GetComponent<ParticleSystem>();
    EXPECT_EQ(particles->ParticleCount(), 0u);
    // Although the original is playing, its copy starts stopped and at time zero.
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(particles->Time(), 0.0f);
    EXPECT_TRUE(copy.GetComponent<TrailRenderer>()->Points().empty());
}

}  // namespace
}  // namespace engine::testing
