#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// A frame drawn offscreen at 960 x 540 (half the reference size): a button and a text must be
// where the layout puts them, in their colours, over the scene.
TEST(UiRender, AButtonAndATextReachTheScreen) {
    engine::World world;
    engine::WindowSettings settings;
    settings.width = 960;
    settings.height = 540;
    settings.offscreen = true;
    settings.vsync = false;
    settings.resizable = false;
    world.GetService<engine::Window>().Open(settings);
    auto& renderer = world.GetService<engine::Renderer>();
    renderer.SetOffscreenTarget(960, 540);
    world.GetService<engine::Draw2D>().SetScreenSize(Vec2(960, 540));

    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& button = canvas.CreateChild("Play");
    button.AddComponent<engine::UiRect>().Place({0, 0}, {400, 200},
                                                {100, 100});  // 50..250 x 50..150 on screen
    button.AddComponent<engine::UiImage>().color = Vec4(0.98f, 0.7f, 0.18f, 1.0f);
    button.AddComponent<engine::UiButton>();
    auto& label = canvas.CreateChild("Title");
    label.AddComponent<engine::UiRect>().Place({1, 1}, {800, 400}, {-100, -100});  // 460..860 x 240..440
    auto& text = label.AddComponent<engine::UiText>();
    text.text = "II";
    text.fontSize = 400.0f;
    text.color = Vec4(1.0f);

    world.Tick(1.0 / 60.0);
    world.Render();
    renderer.FinishFrame();
    const engine::Image image = renderer.ReadPixels();
    ASSERT_EQ(image.width, 960);
    const Vec4 inside = image.At(150, 100);
    EXPECT_NEAR(inside.r, 0.98f, 0.02f);
    EXPECT_NEAR(inside.g, 0.7f, 0.02f);
    EXPECT_NEAR(inside.b, 0.18f, 0.02f);
    EXPECT_GT(glm::length(Vec3(image.At(30, 100)) - Vec3(inside)), 0.2f);  // beside the button: the scene
    // The two strokes of "II" are solid white somewhere along the text's middle row.
    int white = 0;
    for (int x = 460; x < 860; ++x) {
        const Vec4 p = image.At(x, 340);
        white += p.r > 0.95f && p.g > 0.95f && p.b > 0.95f ? 1 : 0;
    }
    EXPECT_GT(white, 20);
}

}  // namespace
