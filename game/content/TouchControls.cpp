#include "game/content/TouchControls.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace game {
namespace {

struct ButtonSpec {
    const char* name;
    const char* label;
    const char* controlPath;  // a control of the hero's input map
    engine::Vec2 offset;      // canvas units from the bottom-right corner to the button's centre
    float diameter;
    engine::Vec4 color;
};

constexpr engine::Vec4 kAmber{0.98f, 0.7f, 0.16f, 0.85f};
constexpr engine::Vec4 kSlate{0.32f, 0.4f, 0.52f, 0.8f};
constexpr engine::Vec4 kStorm{0.25f, 0.75f, 0.95f, 0.8f};

// The chain skill has no gamepad control in the map, so its button presses its key.
const ButtonSpec kButtons[] = {
    {"Attack", "ATTACK", "<Gamepad>/buttonNorth", {-230.0f, -230.0f}, 250.0f, kAmber},
    {"Slam", "SLAM", "<Gamepad>/buttonEast", {-470.0f, -150.0f}, 150.0f, kSlate},
    {"Throw", "THROW", "<Gamepad>/buttonSouth", {-420.0f, -360.0f}, 150.0f, kSlate},
    {"Storm", "STORM", "<Gamepad>/buttonWest", {-300.0f, -500.0f}, 140.0f, kStorm},
    {"Chain", "CHAIN", "<Keyboard>/n", {-130.0f, -500.0f}, 140.0f, kStorm},
};

void AddButton(engine::World& world, engine::SceneObject& canvas, const ButtonSpec& spec) {
    engine::SceneObject& button = world.CreateObject(spec.name, &canvas);
    button.AddComponent<engine::UiRect>().Place({1.0f, 1.0f}, engine::Vec2(spec.diameter), spec.offset).pivot = {0.5f, 0.5f};
    auto& image = button.AddComponent<engine::UiImage>();
    image.sprite = engine::Sprite::Circle(std::string("touch-") + spec.name, 256, {1, 1, 1, 1});
    image.color = spec.color;
    auto& press = button.AddComponent<engine::OnScreenButton>();
    press.controlPath = spec.controlPath;

    engine::SceneObject& label = world.CreateObject("Label", &button);
    label.AddComponent<engine::UiRect>().Stretch();
    auto& text = label.AddComponent<engine::UiText>();
    text.text = spec.label;
    text.fontSize = spec.diameter > 200.0f ? 44.0f : 30.0f;
    text.outlineWidth = 2.0f;
}

}  // namespace

void BuildTouchControls(engine::World& world) {
    engine::SceneObject& canvas = world.CreateObject("TouchControls");
    canvas.AddComponent<engine::Canvas>().sortOrder = 10;

    // The stick's zone: the left half, below the HUD strip at the top.
    engine::SceneObject& zone = world.CreateObject("Stick", &canvas);
    auto& rect = zone.AddComponent<engine::UiRect>();
    rect.anchorMin = {0.0f, 0.25f};
    rect.anchorMax = {0.5f, 1.0f};
    rect.size = engine::Vec2(0.0f);
    rect.pivot = {0.0f, 0.0f};
    auto& stick = zone.AddComponent<engine::OnScreenStick>();
    stick.controlPath = "<Gamepad>/leftStick";
    stick.restPosition = {0.3f, 0.7f};

    for (const ButtonSpec& spec : kButtons) AddButton(world, canvas, spec);
}

}  // namespace game
