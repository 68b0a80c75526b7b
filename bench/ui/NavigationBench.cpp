#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

// A menu of 4 x 8 labelled buttons on one canvas, headless: what the UI costs a frame.
void BuildMenu(engine::World& world, bool navigation) {
    engine::SceneObject& canvas = world.CreateObject("Menu");
    canvas.AddComponent<engine::Canvas>();
    if (navigation) canvas.AddComponent<engine::UiNavigation>();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            engine::SceneObject& button = canvas.CreateChild("Row" + std::to_string(row * 8 + column));
            button.AddComponent<engine::UiRect>().Place(
                {0, 0}, {200, 150},
                {40.0f + 230.0f * static_cast<float>(column), 100.0f + 200.0f * static_cast<float>(row)});
            button.AddComponent<engine::UiImage>();
            button.AddComponent<engine::UiButton>();
            engine::SceneObject& label = button.CreateChild("Label");
            label.AddComponent<engine::UiRect>().Stretch();
            label.AddComponent<engine::UiText>().text = "Level";
        }
    }
}

// A frame with no key, pad or pointer input, without (0) and with (1) a screen that asks for the
// keys: the navigation's idle cost is the difference.
void IdleFrame(benchmark::State& state) {
    engine::World world;
    BuildMenu(world, state.range(0) != 0);
    world.Tick(1.0 / 60.0);
    for (auto _ : state) world.Tick(1.0 / 60.0);
}
BENCHMARK(IdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A press of an arrow and its release, two frames: the focus shown, then moved along the grid.
void ArrowPressAndRelease(benchmark::State& state) {
    engine::World world;
    BuildMenu(world, true);
    auto& input = world.GetService<engine::InputSystem>();
    world.Tick(1.0 / 60.0);
    int step = 0;
    for (auto _ : state) {
        const char* arrow = (step++ / 7) % 2 == 0 ? "<Keyboard>/rightArrow" : "<Keyboard>/leftArrow";
        input.Press(arrow);
        world.Tick(1.0 / 60.0);
        input.Release(arrow);
        world.Tick(1.0 / 60.0);
    }
}
BENCHMARK(ArrowPressAndRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
