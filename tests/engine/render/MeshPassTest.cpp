/*
 * Renders models built from many small parts and checks both the picture and the number of draw
 * calls. The fixture places 16 coloured parts, alternating between two shared meshes, and samples
 * the pixel at each part's centre. Parts are expected to share a draw when they use the same mesh
 * object and their materials differ only in colour; the tests then move, hide, copy or alter parts
 * to see when that sharing holds and when it ends.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

// A model as the game builds characters: one root, rigid parts under it drawn with two shared
// unit meshes, every part its own colour. The parts stand on a 4 x 4 grid facing the camera.
class MeshPassTest : public RenderTest {
protected:
    static constexpr int kParts = 16;

    void SetUp() override {
        RenderTest::SetUp();
        model = &world.CreateObject("Model");
        model->GetTransform().SetPosition(Vec3(0, 0, 8));
        for (int i = 0; i < kParts; ++i) parts.push_back(&AddPart(*model, i));
    }

    MeshRenderer& AddPart(SceneObject& root, int i) {
        auto& part = root.CreateChild("Part" + std::to_string(i));
        part.GetTransform().SetLocalPosition(Slot(i));
        part.GetTransform().SetLocalScale(Vec3(0.6f));
        Material material;
        material.shading = Shading::Unlit;
        material.color = ColorOf(i);
        // Even parts are boxes and odd ones cylinders, eight of each. Colour is the sole material
        // difference, so two draws are enough.
        return part.AddComponent<MeshRenderer>(i % 2 == 0 ? box : cylinder, material);
    }

    // The column is the remainder and the row the integer quotient, both centred on zero: part 6
    // sits in column 2, row 1, at (0.5, -0.5, 0). Slots are 1 apart and parts scaled to 0.6, so
    // neighbours do not overlap.
    static Vec3 Slot(int i) {
        return Vec3(static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1.5f, 0.0f);
    }
    // Column and row set red and green, so no two parts look alike and a swapped colour is
    // noticed. Part 6 gets (2/3, 1/3, 0.25).
    static Vec4 ColorOf(int i) {
        return Vec4(static_cast<float>(i % 4) / 3.0f, static_cast<float>(i / 4) / 3.0f,
                    i % 2 == 0 ? 0.25f : 0.75f, 1.0f);
    }
    // The pixel a world point lands on.
    Vec4 At(const Image& image, const Vec3& world) const {
        const Vec3 p = camera->WorldToScreenPoint(world, Vec2(kWidth, kHeight));
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Every part shows its own colour, but those listed as gone show the background.
    void ExpectParts(const Image& image, const Vec3& origin, std::initializer_list<int> gone = {}) const {
        for (int i = 0; i < kParts; ++i) {
            const bool absent = std::find(gone.begin(), gone.end(), i) != gone.end();
            EXPECT_TRUE(Near(At(image, origin + Slot(i)), absent ? kBackground : ColorOf(i))) << "part " << i;
        }
    }

    // The fixture keeps one object of each mesh, because sharing a draw goes by the mesh object
    // and not by its shape.
    std::shared_ptr<const Mesh> box = Mesh::Box();
    std::shared_ptr<const Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 8);
    SceneObject* model = nullptr;
    std::vector<MeshRenderer*> parts;
};

TEST_F(MeshPassTest, AModelOfManyPartsAndColoursTakesOneDrawPerSharedMesh) {
    const Image image = Frame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 2u);
    EXPECT_EQ(renderer.LastFrameStats().triangles,
              kParts / 2 * (box->TriangleCount() + cylinder->TriangleCount()));
    ExpectParts(image, Vec3(0, 0, 8));
}

TEST_F(MeshPassTest, APartThatMovesOrIsSwitchedOffChangesThePictureAndNothingElse) {
    ExpectParts(Frame(), Vec3(0, 0, 8));
    // A clip turns a part's local pose; the model's root moves the whole.
    parts[5]->Owner().GetTransform().SetLocalPosition(Slot(5) + Vec3(0, 0, -20));  // behind the camera
    parts[6]->Owner().SetActive(false);
    Image image = Frame();
    ExpectParts(image, Vec3(0, 0, 8), {5, 6});
    // Seven boxes and seven cylinders remain in view, so both meshes still need their draw.
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 2u);

    parts[5]->Owner().GetTransform().SetLocalPosition(Slot(5));
    parts[6]->Owner().SetActive(true);
    parts[7]->SetEnabled(false);
    model->GetTransform().SetPosition(Vec3(0.5f, 0, 9));
    image = Frame();
    ExpectParts(image, Vec3(0.5f, 0, 9), {7});
}

TEST_F(MeshPassTest, CopiesOfATemplateShareTheDrawsOfItsMeshes) {
    // The fixture's own model is switched off so that only the three copies show. Their 48 parts
    // still take two draws, one for each mesh.
    model->SetActive(false);
    auto figure = world.CreateTemplate("Figure");
    for (int i = 0; i < kParts; ++i) AddPart(*figure, i);
    const Vec3 places[] = {{-2.6f, -2.0f, 12}, {2.6f, -2.0f, 12}, {0, 2.5f, 12}};
    for (const Vec3& place : places) world.Instantiate(*figure, place, kQuatIdentity);
    const Image image = Frame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 2u);
    for (const Vec3& place : places) {
        // The corners of the grid stand for the whole copy.
        for (int i : {0, 3, 12, 15})
            EXPECT_TRUE(Near(At(image, place + Slot(i)), ColorOf(i))) << "part " << i;
    }
}

TEST_F(MeshPassTest, PartsWhoseMaterialsDifferBeyondTheirColourDrawApart) {
    const auto texture = Texture::Solid(255, 255, 255);
    const struct Case {
        const char* what;
        void (*change)(Material&, const std::shared_ptr<Texture>&);
    } cases[] = {
        {"shading", [](Material& m, const auto&) { m.shading = Shading::Flat; }},
        {"two sides", [](Material& m, const auto&) { m.doubleSided = true; }},
        {"fog", [](Material& m, const auto&) { m.fog = false; }},
        {"texture", [](Material& m, const auto& t) { m.mainTexture = t; }},
        {"texture offset", [](Material& m, const auto&) { m.mainTextureOffset = Vec2(0.5f, 0.0f); }},
    };
    for (const Case& c : cases) {
        Material original = parts[0]->material;
        c.change(parts[0]->material, texture);
        Frame();
        // Part 0 draws alone, the other seven boxes together, and the cylinders as before, which
        // makes three.
        EXPECT_EQ(renderer.LastFrameStats().drawCalls, 3u) << c.what;
        // Restoring the material lets each case test one difference by itself.
        parts[0]->material = original;
    }
    parts[0]->mesh = Mesh::Box();  // alike, but another mesh
    Frame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 3u) << "mesh";
}

TEST_F(MeshPassTest, TransparentPartsSharingADrawStillBlendBackToFront) {
    model->SetActive(false);
    auto glass = [&](const Vec3& position, const Vec4& color) -> MeshRenderer& {
        auto& pane = world.CreateObject("Pane");
        pane.GetTransform().SetPosition(position);
        Material material;
        material.shading = Shading::Unlit;
        material.blend = BlendMode::Alpha;
        material.color = color;
        return pane.AddComponent<MeshRenderer>(box, material);
    };
    glass(Vec3(0, 0, 4), Vec4(0, 1, 0, 0.5f));  // nearer, registered first
    glass(Vec3(0, 0, 7), Vec4(1, 0, 0, 0.5f));
    const Image image = Frame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 1u);
    // Red over the blue background, then green over that.
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Vec4(0.25f, 0.5f, 0.25f, 1)));
}

}  // namespace
}  // namespace engine::testing
