/*
 * Checks how the window controls drawing: pausing while minimised, saving a frame as PNG, and
 * fitting the view into drawables of extreme shape. The first two tests use the shared fixture
 * with its open window, while the aspect test opens a new window in a new world for each size.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdio>

#include "RenderFixture.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screenshot.h"

namespace engine::testing {
namespace {

using WindowTest = RenderTest;

// Builds a window event by hand for the window whose GL context is current, so one must be open.
// Tests give it straight to HandleEvent, without going through SDL's queue.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return event;
}

TEST_F(WindowTest, NothingIsDrawnWhileTheWindowIsMinimised) {
    AddBox(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    Frame();
    ASSERT_EQ(renderer.LastFrameStats().drawCalls, 1u);
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(window.CanDraw());
    // Makes a skipped frame visible: had it been drawn, the count would rise to 2.
    AddBox(Vec3(1, 0, 5), Vec4(1, 0, 0, 1));
    Frame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 1u) << "the second box was never drawn";
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(window.CanDraw());
    Frame();
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 2u);
}

TEST_F(WindowTest, AScreenshotIsAPngOfTheFrameAndAnEmptyPictureIsAnError) {
    AddBox(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    const std::string path = ::testing::TempDir() + "kelm_window_test.png";
    Screenshot::WritePng(path, Frame());
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores; channels receives the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // Rows are stored top down without padding, four bytes a pixel: (60 * 160 + 80) * 4 = 38720.
    const unsigned char* centre = pixels + ((kHeight / 2) * kWidth + kWidth / 2) * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(pixels[2], 255) << "the top-left corner keeps the blue background";
    stbi_image_free(pixels);
    std::remove(path.c_str());
    EXPECT_THROW(Screenshot::WritePng(path, Image{}), std::runtime_error);
    EXPECT_THROW(Screenshot::WritePng("/no/such/folder/shot.png", Frame()), std::runtime_error);
}

TEST(WindowAspectTest, ADrawableOutsideTheAspectRangeIsLetterboxedAndCentred) {
    struct Case {
        int width, height;
        Vec4 view;
    };
    // The view is the largest centred area between 4:3 and 2.4:1. At 2000 x 500 the width is cut
    // to 500 * 2.4 = 1200, leaving (2000 - 1200) / 2 = 400 on each side. At 800 x 800 the height
    // is cut to 800 * 3 / 4 = 600, leaving 100 above and below.
    const Case cases[] = {
        {1600, 900, {0, 0, 1600, 900}},    // 16:9 fits
        {2000, 500, {400, 0, 1200, 500}},  // too wide: bars left and right at 2.4:1
        {800, 800, {0, 100, 800, 600}},    // too tall: bars above and below at 4:3
    };
    for (const Case& c : cases) {
        // Each row needs its own world because opening a window that is already open throws, as
        // the last check shows.
        World world;
        auto& window = world.GetService<Window>();
        WindowSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.offscreen = true;
        window.Open(settings);
        EXPECT_EQ(window.View(), c.view) << c.width << " x " << c.height;
        // 2D drawing is measured in the view without the bars, not in the whole drawable.
        EXPECT_EQ(world.GetService<Draw2D>().ScreenSize(), Vec2(c.view.z, c.view.w));
        EXPECT_EQ(window.WindowToView(Vec2(c.view.x, c.view.y)), Vec2(0, 0))
            << "the view's corner is its origin";
        EXPECT_THROW(window.Open(settings), std::logic_error);
    }
}

}  // namespace
}  // namespace engine::testing
