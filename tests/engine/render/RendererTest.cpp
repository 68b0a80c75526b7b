/*
 * Draws small scenes and judges the renderer by the pixels read back. A test places objects in the
 * fixture's world, calls Frame() and compares a few points, often the middle one, with colours
 * that can be worked out by hand. The camera looks along +z until a test turns it, +x is right,
 * and pixel row 0 is the top of the picture. Changes to objects, materials or the camera show in
 * the next Frame(), so many tests draw, change one thing and draw again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/core/Report.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

using RendererTest = RenderTest;

TEST_F(RendererTest, ARedBoxAtTheCentreIsRedThereAndTheCornersKeepTheClearColour) {
    AddBox(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    const Image image = Frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Vec4(1, 0, 0, 1)));
    // Columns and rows count from zero, so the last ones are kWidth - 1 and kHeight - 1.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_TRUE(Near(image.At(x, y), kBackground)) << "corner " << x << ", " << y;
    }
}

TEST_F(RendererTest, AnObjectAtPlusXLandsOnTheRightHalfAndPlusYOnTheTop) {
    AddBox(Vec3(1.5f, 0, 5), Vec4(1, 0, 0, 1), Vec3(0.5f));
    AddBox(Vec3(0, 1.2f, 5), Vec4(0, 1, 0, 1), Vec3(0.5f));
    const Image image = Frame();
    // Later matches overwrite earlier ones: redX ends as the right edge of the lowest red row and
    // greenY as the lowest green row. The check on greenY therefore holds for the whole green box.
    int redX = -1, greenY = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Vec4 c = image.At(x, y);
            if (c.r > 0.9f && c.g < 0.1f) redX = x;
            if (c.g > 0.9f && c.r < 0.1f) greenY = y;
        }
    }
    EXPECT_GT(redX, kWidth / 2) << "+x is right in a left-handed view";
    // Needed because -1, for no green pixel found, would pass the next check.
    ASSERT_GE(greenY, 0);
    EXPECT_LT(greenY, kHeight / 2) << "+y is up";
}

TEST_F(RendererTest, TheCameraFollowsItsObjectsPose) {
    // Lies to the side of a camera looking along +z, so the first frame shows only the background
    // at the centre.
    AddBox(Vec3(5, 0, 0), Vec4(1, 0, 0, 1));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kBackground));
    camera->GetTransform().SetRotation(Euler(0, 90, 0));  // now looking along +x
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(1, 0, 0, 1)));
}

TEST_F(RendererTest, NearerOpaqueSurfacesHideFartherOnesWhateverTheOrder) {
    AddBox(Vec3(0, 0, 4), Vec4(0, 1, 0, 1));
    // Added last and three times as large, so it covers the centre too; if the order of adding
    // decided, red would win.
    AddBox(Vec3(0, 0, 8), Vec4(1, 0, 0, 1), Vec3(3.0f));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(0, 1, 0, 1)));
}

TEST_F(RendererTest, OneSidedSurfacesShowTheirFrontOnly) {
    // A ground plane faces up: seen from above it is there, from below it is not.
    auto& plane = AddBox(Vec3(0, -2, 5), Vec4(1, 0, 0, 1));
    plane.mesh = Mesh::Plane(Vec2(20.0f, 20.0f));
    camera->GetTransform().SetRotation(Euler(40, 0, 0));  // looking down
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(1, 0, 0, 1)));
    // The plane still faces up, so from here the camera sees its back.
    plane.Owner().GetTransform().SetPosition(Vec3(0, 2, 5));
    camera->GetTransform().SetRotation(Euler(-40, 0, 0));  // looking up at its back
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kBackground));
    // Only the material changes, so the same mesh must now show from behind.
    plane.material.doubleSided = true;
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(1, 0, 0, 1)));
}

TEST_F(RendererTest, FlatShadingLightsFacesTowardTheSunAndLeavesOthersToTheAmbient) {
    auto& box = AddBox(Vec3(0, 0, 5), Vec4(1, 1, 1, 1), Vec3(2.0f));
    box.material.shading = Shading::Flat;
    box.Owner().GetTransform().SetRotation(Euler(0, 45, 0));  // two faces seen, left and right
    auto& sun = world.CreateObject("Sun");
    // The light shines along its object's forward axis, so its rotation is what matters here.
    sun.GetTransform().SetRotation(LookRotation(Vec3(1, 0, 0)));  // shines along +x: lights the left face
    sun.AddComponent<Light>().type = LightType::Directional;
    camera->ambientColor = Vec4(0.2f, 0.2f, 0.2f, 1.0f);
    const Image image = Frame();
    // Ten pixels to either side of the middle edge fall on the two different faces.
    EXPECT_GT(image.At(kWidth / 2 - 10, kHeight / 2).r, 0.7f);
    EXPECT_TRUE(Near(image.At(kWidth / 2 + 10, kHeight / 2), Vec4(0.2f, 0.2f, 0.2f, 1)))
        << "the face turned away gets the ambient only";
}

// Smooth shading lights by the mesh's own normals, blended across each face: a flat square
// whose left corners face the sun and whose right corners face across it fades from bright to
// the ambient, where flat shading lights the whole face by its one plane.
TEST_F(RendererTest, SmoothShadingBlendsTheMeshsNormalsAcrossAFace) {
    // The sun's light travels along +z: the first normal points straight against it and gets the
    // full light, the second is at right angles to it and gets none. Neither choice has to agree
    // with the plane of the square.
    const Vec3 towardCamera(0, 0, -1), across(1, 0, 0);
    std::vector<MeshVertex> vertices{{{-1, -1, 0}, towardCamera, {}},
                                     {{-1, 1, 0}, towardCamera, {}},
                                     {{1, 1, 0}, across, {}},
                                     {{1, -1, 0}, across, {}}};
    // Both triangles share the diagonal from corner 0 to corner 2 and run clockwise as the camera
    // sees them, which makes this side the front.
    auto mesh = Mesh::FromData("square", vertices, {0, 1, 2, 0, 2, 3});
    auto& square = AddBox(Vec3(0, 0, 3), Vec4(1, 1, 1, 1));
    square.mesh = mesh;
    auto& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(LookRotation(Vec3(0, 0, 1)));  // shines from behind the camera
    sun.AddComponent<Light>().type = LightType::Directional;
    camera->ambientColor = Vec4(0.2f, 0.2f, 0.2f, 1.0f);
    square.material.shading = Shading::Smooth;
    Image image = Frame();
    const float left = image.At(kWidth / 2 - 30, kHeight / 2).r;
    const float middle = image.At(kWidth / 2, kHeight / 2).r;
    const float right = image.At(kWidth / 2 + 30, kHeight / 2).r;
    // The margins on both sides of the middle ask for a gradual fade; a hard step would fail one
    // of them.
    EXPECT_GT(left, middle + 0.1f);
    EXPECT_GT(middle, right + 0.1f);
    // The ambient of 0.2 remains where the sun adds nothing.
    EXPECT_GT(right, 0.15f);
    square.material.shading = Shading::Flat;
    image = Frame();
    // Flat shading takes no notice of the corner normals, so both sides come out alike.
    EXPECT_NEAR(image.At(kWidth / 2 - 30, kHeight / 2).r, image.At(kWidth / 2 + 30, kHeight / 2).r, 0.01f);
}

// A followed target hidden behind a wall shows through it as its silhouette's tint, blended
// once however many of its parts lie behind one another there; where nothing hides it, it is
// drawn as it is; a part barely behind a surface (a foot in the grass) is no hidden target; a
// silhouette of alpha 0 shows nothing.
TEST_F(RendererTest, AFollowedTargetShowsItsSilhouetteThroughWhatHidesIt) {
    auto& hero = world.CreateObject("Hero");
    hero.GetTransform().SetPosition(Vec3(0, 0, 8));
    std::vector<MeshRenderer*> parts;
    // The parts overlap in the view, so a tint applied per part would show up as a stronger
    // colour.
    for (float z : {0.0f, 0.6f}) {  // two parts, one behind the other
        auto& part = AddBox(Vec3(0, 0, 8 + z), Vec4(1, 0, 0, 1));
        // Parented once the hero is in place, so moving the hero later carries both parts along.
        part.Owner().GetTransform().SetParent(&hero.GetTransform(), true);
        parts.push_back(&part);
    }
    // It spans x from -2 to 0, so its right edge runs through the middle of the picture.
    AddBox(Vec3(-1.0f, 0, 5), Vec4(0.5f, 0.5f, 0.5f, 1), Vec3(2.0f, 3.0f, 0.2f));  // hides the left half
    auto& follow = world.CreateObject("Follower").AddComponent<CameraFollow>();
    follow.target = &hero.GetTransform();
    follow.silhouette = Vec4(0, 1, 0, 0.5f);
    // Three pixels to either side of the wall's edge, both within the hero's outline.
    const int hidden = kWidth / 2 - 3, seen = kWidth / 2 + 3;
    Image image = Frame();
    // Half of the wall's 0.5 grey plus half of the green tint gives (0.25, 0.75, 0.25). Blended
    // twice it would be (0.125, 0.875, 0.125).
    EXPECT_TRUE(Near(image.At(hidden, kHeight / 2), Vec4(0.25f, 0.75f, 0.25f, 1)))
        << "half the tint over the wall, once";
    EXPECT_TRUE(Near(image.At(seen, kHeight / 2), Vec4(1, 0, 0, 1)));
    EXPECT_TRUE(Near(image.At(kWidth / 2 - 40, kHeight / 2), Vec4(0.5f, 0.5f, 0.5f, 1)))
        << "the wall where nothing is behind it";
    // The second part sits 0.6 deeper and would be well behind the wall even after the move, so it
    // is taken out to leave only the barely hidden one.
    parts[1]->Owner().SetActive(false);
    // The part's face is at 5.6 - 0.5 = 5.1 and the wall's at 5 - 0.1 = 4.9.
    hero.GetTransform().SetPosition(Vec3(0, 0, 5.6f));  // its face 0.2 m behind the wall's
    image = Frame();
    EXPECT_TRUE(Near(image.At(hidden, kHeight / 2), Vec4(0.5f, 0.5f, 0.5f, 1)));
    parts[1]->Owner().SetActive(true);
    hero.GetTransform().SetPosition(Vec3(0, 0, 8));
    follow.silhouette.a = 0.0f;
    image = Frame();
    EXPECT_TRUE(Near(image.At(hidden, kHeight / 2), Vec4(0.5f, 0.5f, 0.5f, 1)));
    // The alpha is restored so that the last frame depends on the disabled component alone.
    follow.silhouette.a = 0.5f;
    follow.SetEnabled(false);
    image = Frame();
    EXPECT_TRUE(Near(image.At(hidden, kHeight / 2), Vec4(0.5f, 0.5f, 0.5f, 1)));
}

TEST_F(RendererTest, APointLightBrightensNearbySurfacesAndFadesToNothingAtItsRange) {
    // Centred at z 6 and 1 thick, its face is at 5.5, one unit from the lamp at 4.5.
    auto& wall = AddBox(Vec3(0, 0, 6), Vec4(1, 1, 1, 1), Vec3(20, 20, 1));
    wall.material.shading = Shading::Flat;
    camera->ambientColor = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    auto& lamp = world.CreateObject("Lamp");
    lamp.GetTransform().SetPosition(Vec3(0, 0, 4.5f));
    auto& light = lamp.AddComponent<Light>();
    light.range = 3.0f;
    light.intensity = 2.0f;
    const Image image = Frame();
    EXPECT_GT(Brightness(image.At(kWidth / 2, kHeight / 2)), 1.5f);
    // With a range of 3 and the lamp 1 away, the light ends about 2.83 to the side, the square
    // root of 9 - 1. The corner of the picture shows a part of the wall farther out than that.
    EXPECT_TRUE(Near(image.At(2, 2), Vec4(0.1f, 0.1f, 0.1f, 1)))
        << "beyond the range only the ambient is left";
    light.intensity = 0.0f;
    // Even well within the range, a light of no intensity leaves just the ambient.
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(0.1f, 0.1f, 0.1f, 1)));
}

TEST_F(RendererTest, FogTurnsFarSurfacesIntoTheFogColour) {
    camera->fog = true;
    camera->fogStart = 5.0f;
    camera->fogEnd = 10.0f;
    camera->fogColor = Vec4(0, 1, 0, 1);
    // Its face is at 18, past the fog's end at 10, so nothing of its own red is left.
    auto& box = AddBox(Vec3(0, 0, 20), Vec4(1, 0, 0, 1), Vec3(4.0f));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(0, 1, 0, 1)));
    // The face is now at 2, short of the fog's start at 5, so the red comes through unchanged.
    box.Owner().GetTransform().SetPosition(Vec3(0, 0, 4));
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(1, 0, 0, 1))) << "nearer than the fog's start";
}

TEST_F(RendererTest, TheSkyIsAGradientFromHorizonToTop) {
    camera->sky = true;
    camera->skyHorizon = Vec4(1, 1, 1, 1);
    camera->skyTop = Vec4(0, 0, 1, 1);
    camera->GetTransform().SetRotation(Euler(-30, 0, 0));  // looking up a little
    const Image image = Frame();
    // Row 0 looks highest into the sky. The horizon colour has full red and the top colour none,
    // so red must fall toward the top.
    const Vec4 top = image.At(kWidth / 2, 0), bottom = image.At(kWidth / 2, kHeight - 1);
    EXPECT_LT(top.r, bottom.r);
    EXPECT_GT(bottom.r, 0.6f);
}

TEST_F(RendererTest, ABlobShadowDarkensTheGroundUnderItsObject) {
    auto& ground = AddBox(Vec3(0, -1, 5), Vec4(1, 1, 1, 1));
    ground.mesh = Mesh::Plane(Vec2(20.0f, 20.0f));
    camera->GetTransform().SetRotation(Euler(60, 0, 0));
    // The camera is 3 above the ground and looks down at 60 degrees, so it meets the ground 3 /
    // tan(60) = 1.73 ahead. Standing at z 3.27, it has the point at z 5 in the middle of the
    // picture.
    camera->GetTransform().SetPosition(Vec3(0, 2, 5 - 3 / std::tan(60.0f * kDegToRad)));
    const float before = Brightness(Frame().At(kWidth / 2, kHeight / 2));
    auto& character = world.CreateObject("Character");
    // It has no mesh of its own, so only the shadow can change the middle pixel.
    character.GetTransform().SetPosition(Vec3(0, -1, 5));
    character.AddComponent<BlobShadow>().opacity = 0.6f;
    const float after = Brightness(Frame().At(kWidth / 2, kHeight / 2));
    // An opacity of 0.6 lets 0.4 of the ground's brightness through.
    EXPECT_NEAR(after, before * 0.4f, 0.15f);
}

TEST_F(RendererTest, TransparentSurfacesBlendOverWhatIsBehind) {
    AddBox(Vec3(0, 0, 8), Vec4(1, 0, 0, 1), Vec3(4.0f));
    auto& glass = AddBox(Vec3(0, 0, 4), Vec4(0, 0, 1, 0.5f));
    glass.material.blend = BlendMode::Alpha;
    // Half of the blue over half of the red.
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(0.5f, 0, 0.5f, 1)));
    glass.material.blend = BlendMode::Additive;
    // Additive blending keeps all of the red and adds half of the blue.
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(1, 0, 0.5f, 1)));
}

TEST_F(RendererTest, Draw2DIsDrawnOverTheSceneAtScreenPixelsAndThenCleared) {
    AddBox(Vec3(0, 0, 10), Vec4(1, 0, 0, 1), Vec3(10.0f));  // fills the view
    auto& draw = world.GetService<Draw2D>();
    EXPECT_EQ(draw.ScreenSize(), Vec2(kWidth, kHeight)) << "the window sets the screen size";
    // Stretched over 40 pixels, each texel covers 20. Nearest filtering keeps the border sharp, so
    // x = 5 reads pure white and x = 35 pure black.
    const std::uint8_t pixels[] = {255, 255, 255, 255, 0, 0, 0, 255};  // white left texel, black right
    auto texture = Texture::FromPixels(2, 1, pixels, TextureWrap::Clamp, TextureFilter::Nearest);
    // A 40 x 20 rectangle at the top-left, textured, tinted green; then a half-transparent one.
    auto rect = [](float x, float y, float w, float h, const Vec4& c) {
        return std::vector<Vertex2D>{{{x, y}, {0, 0}, c},         {{x + w, y}, {1, 0}, c},
                                     {{x + w, y + h}, {1, 1}, c}, {{x, y}, {0, 0}, c},
                                     {{x + w, y + h}, {1, 1}, c}, {{x, y + h}, {0, 1}, c}};
    };
    // The world is updated before the shapes are queued and rendered after, so both shapes belong
    // to this one picture.
    world.Tick(1.0 / 60.0);
    const auto textured = rect(0, 0, 40, 20, Vec4(0, 1, 0, 1));
    draw.Triangles(textured.data(), textured.size(), texture.get());
    const auto veil = rect(100, 60, 20, 20, Vec4(0, 0, 1, 0.5f));
    // Without a texture the vertex colours are drawn as they are.
    draw.Triangles(veil.data(), veil.size(), nullptr);
    world.Render();
    const Image image = renderer.ReadPixels();
    EXPECT_TRUE(Near(image.At(5, 5), Vec4(0, 1, 0, 1))) << "white texel tinted green";
    EXPECT_TRUE(Near(image.At(35, 5), Vec4(0, 0, 0, 1))) << "black texel";
    EXPECT_TRUE(Near(image.At(110, 70), Vec4(0.5f, 0, 0.5f, 1))) << "blended over the red scene";
    EXPECT_TRUE(Near(image.At(60, 40), Vec4(1, 0, 0, 1)));
    EXPECT_TRUE(draw.Batches().empty()) << "the list is cleared once drawn";
    EXPECT_TRUE(Near(Frame().At(5, 5), Vec4(1, 0, 0, 1))) << "and not drawn again";
}

TEST_F(RendererTest, StatisticsCountDrawCallsAndTrianglesOfTheLastFrameAndReachTheReport) {
    AddBox(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    AddBox(Vec3(1, 0, 5), Vec4(1, 0, 0, 1));
    AddBox(Vec3(0, 0, -5), Vec4(1, 0, 0, 1));  // behind the camera: not drawn
    Frame();
    // Each of the two visible boxes is one draw call of 12 triangles, six faces of two, which
    // makes 24.
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 2u);
    EXPECT_EQ(renderer.LastFrameStats().triangles, 24u);
    nlohmann::json report = nlohmann::json::object();
    // The same figures must arrive through the world's report and not just from the renderer.
    world.GetService<Report>().Fill(report);
    EXPECT_EQ(report["stats"], (nlohmann::json{{"drawCalls", 2}, {"triangles", 24}}));
}

TEST_F(RendererTest, TexturesAndMeshesMadeForOneContextAreUploadedAgainIntoTheNext) {
    const std::uint8_t green[] = {0, 255, 0, 255};
    auto texture = Texture::FromPixels(1, 1, green);
    // White, so that the green in the picture can only come from the texture.
    auto& box = AddBox(Vec3(0, 0, 5), Vec4(1, 1, 1, 1));
    box.material.mainTexture = texture;
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(0, 1, 0, 1)));
    // Closing takes the graphics context and its uploads away, while the texture and mesh objects
    // live on. Handles kept from the old context mean nothing in the next, so both must be
    // uploaded anew.
    window.Close();
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.offscreen = true;
    window.Open(settings);
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), Vec4(0, 1, 0, 1)));
}

TEST_F(RendererTest, AnOffscreenTargetHasItsOwnSizeAndNothingIsDrawnWithoutAContext) {
    AddBox(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    // The target replaces the window's size, so the middle of the picture moves to (32, 16).
    renderer.SetOffscreenTarget(64, 32);
    Image image = Frame();
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
    EXPECT_TRUE(Near(image.At(32, 16), Vec4(1, 0, 0, 1)));
    // One zero side is enough for the size to be refused.
    EXPECT_THROW(renderer.SetOffscreenTarget(0, 10), std::invalid_argument);
    renderer.ClearOffscreenTarget();
    window.Close();
    // Without a context a frame gives an empty image, not an error.
    EXPECT_TRUE(Frame().Empty());
}

}  // namespace
}  // namespace engine::testing
