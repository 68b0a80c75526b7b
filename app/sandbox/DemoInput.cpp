/*
 * Builds a small input scene: a box moved by the "Move" action, a line of text that follows it, a
 * reset button and an on-screen stick. DemoMover owns its action asset, reads the action each
 * frame and writes both the box's position and the text. The button and the report section hold no
 * pointer to the box; they look it up by name when they run, so the name "InputDemoBox" has to
 * match in all three places.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/sandbox/DemoParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// One map, one action: the keyboard's two key sets, a gamepad's left stick, and through it the
// on-screen stick, all drive "Move".
constexpr const char* kDemoActions = R"({
  "name": "DemoInput",
  "maps": [{
    "name": "Demo", "id": "demo-map",
    "actions": [{"name": "Move", "type": "Value", "id": "demo-move", "expectedControlType": "Vector2",
                 "processors": "", "interactions": ""}],
    "bindings": [
      {"name": "", "id": "b0", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "WASD", "id": "b1", "path": "2DVector", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b2", "path": "<Keyboard>/w", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b3", "path": "<Keyboard>/s", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b4", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b5", "path": "<Keyboard>/d", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "Arrows", "id": "b6", "path": "2DVector", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b7", "path": "<Keyboard>/upArrow", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b8", "path": "<Keyboard>/downArrow", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b9", "path": "<Keyboard>/leftArrow", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b10", "path": "<Keyboard>/rightArrow", "interactions": "", "processors": "", "groups": "",
       "action": "Move", "isComposite": false, "isPartOfComposite": true}
    ]
  }],
  "controlSchemes": []
})";

// On the path in front of the camera, clear of the render demo's props.
const Vec3 kStart(0.9f, 0.4f, -3.0f);

// Moves its object on the ground plane by the "Move" action and shows where it is.
class DemoMover : public engine::BehaviourOf<DemoMover> {
public:
    float speed = 3.0f;  // metres per second at full deflection
    engine::Ref<engine::UiText> readout;
    int resets = 0;

    // The action is looked up once, here, and the pointer is kept for Update to read each frame.
    DemoMover() : actions_(engine::InputActionAsset::FromJson(kDemoActions, "DemoInput")) {
        move_ = actions_->FindAction("Demo/Move", true);
    }
    // The asset sits in a unique_ptr and cannot be copied, so a copy parses its own and looks up
    // its own action; taking over the other's move_ would tie it to an asset it does not own. The
    // readout still refers to the same text, and resets starts again at 0.
    DemoMover(const DemoMover& other)
        : BehaviourOf(other),
          speed(other.speed),
          readout(other.readout),
          actions_(engine::InputActionAsset::FromJson(kDemoActions, "DemoInput")) {
        move_ = actions_->FindAction("Demo/Move", true);
    }

    // Called by the button's click handler. The count goes into the report, where it shows that a
    // click arrived even if the box was already at its start.
    void Reset() {
        GetTransform().SetPosition(kStart);
        ++resets;
    }

protected:
    // The actions are switched on and off with the component. As each mover has its own asset,
    // disabling one leaves another's actions alone.
    void OnEnable() override { actions_->Enable(); }
    void OnDisable() override { actions_->Disable(); }
    void Update() override {
        // The action's y becomes world z, and y in the world stays as it is. Scaling by the frame
        // time keeps the speed independent of the frame rate: full right for 0.02 s moves the box
        // 3 * 0.02 = 0.06 along x.
        const Vec2 v = move_->ReadVector2();
        auto& transform = GetTransform();
        transform.SetPosition(transform.Position() +
                              Vec3(v.x, 0.0f, v.y) * speed * GetWorld().GetTime().deltaTime);
        // The readout is optional: without a text the box still moves.
        if (engine::UiText* text = readout.Get()) {
            const Vec3 p = transform.Position();
            char line[96];
            // The size passed bounds the write, so a longer line would be cut at 95 characters
            // plus the terminator.
            std::snprintf(line, sizeof line, "Box at x %.2f, z %.2f  (move %.2f, %.2f)", p.x, p.z, v.x, v.y);
            text->text = line;
        }
    }

private:
    std::unique_ptr<engine::InputActionAsset> actions_;
    // Points into the asset that actions_ owns, so it must not be used after that asset is
    // replaced or destroyed.
    engine::InputAction* move_ = nullptr;
};

// Adds a text in the demo's common outlined style and returns it, so that a caller can change it
// further, as the hint does with wrap, or keep hold of it, as the readout does.
engine::UiText& Label(engine::SceneObject& object, const std::string& text, float size,
                      engine::TextAnchor alignment) {
    auto& label = object.AddComponent<engine::UiText>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.outlineWidth = 3.0f;
    return label;
}

}  // namespace

// The box comes first because the mover's readout is filled in once the text exists. Both lambdas
// below capture the world by reference, so it must outlive the button and the report section.
void AddInputDemo(engine::World& world) {
    engine::SceneObject& box = world.CreateObject("InputDemoBox");
    box.GetTransform().SetPosition(kStart);
    engine::Material material;
    material.color = Vec4(0.95f, 0.62f, 0.15f, 1.0f);
    box.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(Vec3(0.8f)), material);
    auto& mover = box.AddComponent<DemoMover>();

    engine::SceneObject& canvas = world.CreateObject("DemoCanvas");
    canvas.AddComponent<engine::Canvas>();

    engine::SceneObject& hint = canvas.CreateChild("Hint");
    hint.AddComponent<engine::UiRect>().Place(Vec2(0.0f, 0.0f), Vec2(1400.0f, 60.0f), Vec2(40.0f, 30.0f));
    Label(hint, "Move the box: W A S D, arrows, a gamepad or the stick", 40.0f, engine::TextAnchor::UpperLeft)
        .wrap = false;

    engine::SceneObject& readout = canvas.CreateChild("Readout");
    readout.AddComponent<engine::UiRect>().Place(Vec2(0.0f, 0.0f), Vec2(1400.0f, 60.0f), Vec2(40.0f, 100.0f));
    // Starts empty; the mover's Update writes the first line.
    mover.readout = &Label(readout, "", 34.0f, engine::TextAnchor::UpperLeft);

    // Primary buttons are amber on a rounded panel; a press darkens them.
    engine::SceneObject& button = canvas.CreateChild("Reset");
    button.AddComponent<engine::UiRect>().Place(Vec2(1.0f, 0.0f), Vec2(280.0f, 110.0f), Vec2(-40.0f, 30.0f));
    auto& image = button.AddComponent<engine::UiImage>();
    image.sprite = engine::Sprite::RoundedPanel("DemoButton", 96, 96, 24.0f, Vec4(0.98f, 0.7f, 0.18f, 1.0f),
                                                Vec4(1.0f, 0.93f, 0.75f, 1.0f), 4.0f);
    // Slicing stretches the middle of the 96 by 96 panel and keeps its rounded corners in shape on
    // the wide button.
    image.imageType = engine::ImageType::Sliced;
    // Looks up the box and its mover at each click, so a click does nothing once either is gone.
    button.AddComponent<engine::UiButton>().onClick.Add([&world] {
        if (auto* found = world.Find("InputDemoBox")) {
            if (auto* m = found->GetComponent<DemoMover>()) m->Reset();
        }
    });
    engine::SceneObject& caption = button.CreateChild("Label");
    caption.AddComponent<engine::UiRect>().Stretch();
    Label(caption, "Reset", 44.0f, engine::TextAnchor::MiddleCenter);

    // The stick zone: the lower left of the screen.
    engine::SceneObject& zone = canvas.CreateChild("StickZone");
    auto& zoneRect = zone.AddComponent<engine::UiRect>();
    // Anchors are fractions of the canvas with y running down: 0.4 to 1.0 is the lower 60 percent,
    // and x from 0 to 0.45 the left 45 percent.
    zoneRect.anchorMin = Vec2(0.0f, 0.4f);
    zoneRect.anchorMax = Vec2(0.45f, 1.0f);
    zoneRect.size = Vec2(0.0f);
    zone.AddComponent<engine::OnScreenStick>();

    world.GetService<engine::Report>().SetSection("inputDemo", [&world] {
        // Starts as an empty object, so a world without the box yields {} and not null.
        nlohmann::json section = nlohmann::json::object();
        if (auto* found = world.Find("InputDemoBox")) {
            const Vec3 p = found->GetTransform().Position();
            // Rounding to three decimals hides float noise: 0.9f, which is about 0.89999998 as a
            // double, is reported as 0.9.
            section["position"] = {std::round(p.x * 1000.0) / 1000.0, std::round(p.y * 1000.0) / 1000.0,
                                   std::round(p.z * 1000.0) / 1000.0};
            if (auto* m = found->GetComponent<DemoMover>()) section["resets"] = m->resets;
        }
        return section;
    });
}

}  // namespace app
