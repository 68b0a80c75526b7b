/*
 * Submits triangles to the 2D drawing service and inspects the batches and vertices it collects,
 * without drawing them. Ticking the world separates one frame's submissions from the next. The
 * second test covers the screen size and the safe area derived from it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

TEST(Draw2DTest, SubmissionsKeepTheirOrderAndShareBatchesWhileTheTextureIsTheSame) {
    World world;
    auto& draw = world.GetService<Draw2D>();
    auto texture = Texture::Solid(255, 255, 255);
    const Vertex2D tri[3] = {{{0, 0}, {0, 0}, Vec4(1)}, {{1, 0}, {1, 0}, Vec4(1)}, {{0, 1}, {0, 1}, Vec4(1)}};
    world.Tick(0.01);
    draw.Triangles(tri, 3, nullptr);
    draw.Triangles(tri, 3, nullptr);
    draw.Triangles(tri, 3, texture.get());
    draw.Triangles(tri, 3, nullptr);
    // The two leading untextured calls merge into 6 vertices, the textured one takes vertices 6 to
    // 8, and the last starts a new batch at 9. Joining it to the first batch would break the
    // drawing order.
    ASSERT_EQ(draw.Batches().size(), 3u);
    EXPECT_EQ(draw.Batches()[0].count, 6u);
    EXPECT_EQ(draw.Batches()[1].texture, texture.get());
    EXPECT_EQ(draw.Batches()[2].first, 9u);
    EXPECT_EQ(draw.Vertices().size(), 12u);
    // Two vertices do not make a whole triangle.
    EXPECT_THROW(draw.Triangles(tri, 2, nullptr), std::invalid_argument);
    // A frame nobody drew (a headless run) is dropped when the next frame submits.
    world.Tick(0.01);
    draw.Triangles(tri, 3, nullptr);
    EXPECT_EQ(draw.Vertices().size(), 3u);
}

TEST(Draw2DTest, TheScreenAndSafeAreaDefaultToTheWholeView) {
    World world;
    auto& draw = world.GetService<Draw2D>();
    EXPECT_EQ(draw.ScreenSize(), Vec2(1280, 720));
    draw.SetScreenSize(Vec2(800, 600));
    EXPECT_EQ(draw.SafeArea(), Vec4(0, 0, 800, 600));
    draw.SetSafeArea(Vec4(40, 0, 720, 600));
    EXPECT_EQ(draw.SafeArea(), Vec4(40, 0, 720, 600));
    EXPECT_THROW(draw.SetScreenSize(Vec2(0, 600)), std::invalid_argument);
}

}  // namespace
}  // namespace engine::testing
