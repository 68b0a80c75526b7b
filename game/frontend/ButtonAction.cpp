/*
 * Turns a click on a UI button into an action named in content. DeclareFields reports content that
 * fills more than one of the three action fields, OnEnable hooks the button up once, and Click
 * tests link, scene and operation in that order and acts on the first that is not empty. Both
 * error lines share `said_`, so a component prints one of them at most.
 */
#include "game/frontend/ButtonAction.h"

#include <iostream>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "game/frontend/ClickBinding.h"
#include "game/frontend/UIControl.h"

namespace game {
namespace {

using Json = nlohmann::json;

// One of the three actions: each refuses a component that names another one already (a copy may
// still set its own one anew).
void AddAction(engine::FieldBuilder<ButtonAction>& f, const char* name, std::string ButtonAction::*member) {
    f.Custom(
        name,
        [member](ButtonAction& action, const Json& json, engine::LoadContext& context,
                 const std::string& path) {
            if (!json.is_string() || json.get<std::string>().empty()) context.Fail(path, "expected a name");
            // With `operation` already set, reading `scene` finds a non-empty member other than
            // its own and fails.
            for (std::string ButtonAction::*other :
                 {&ButtonAction::operation, &ButtonAction::scene, &ButtonAction::link}) {
                if (other != member && !(action.*other).empty())
                    context.Fail(path, "a ButtonAction does one thing: an operation, a scene or a link");
            }
            action.*member = json.get<std::string>();
        },
        [member](const ButtonAction& action) { return Json(action.*member); });
}

}  // namespace

void ButtonAction::DeclareFields(engine::FieldBuilder<ButtonAction>& f) {
    f.Add("button", &ButtonAction::button);
    AddAction(f, "operation", &ButtonAction::operation);
    AddAction(f, "scene", &ButtonAction::scene);
    AddAction(f, "link", &ButtonAction::link);
}

void ButtonAction::OnEnable() {
    // The button is tested first, so an enable without one does not use up First() and a later
    // enable can still bind.
    if (button.Get() == nullptr || !binding_.First()) return;
    BindClick(button.Get(), *this, [](ButtonAction& action) { action.Click(); });
}

void ButtonAction::Click() {
    engine::World& world = GetWorld();
    if (!link.empty()) {
        world.GetService<engine::UrlOpener>().Open(link);
        return;
    }
    if (!scene.empty()) {
        if (UIControl* hub = UIControl::Current()) {
            hub->RequestScene(scene);
        } else if (world.Scenes().Find(scene) != nullptr) {
            world.LoadNow(scene);
        } else if (!said_) {
            std::cerr << "kelm: the scene \"" << scene << "\" is not part of this build\n";
            said_ = true;
        }
        return;
    }
    if (operation.empty()) return;
    // The list is complete before the first call, so a behaviour that an operation adds is not
    // called by the same click.
    std::vector<engine::Behaviour*> behaviours;
    for (const auto& component : Owner().Components()) {
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get()))
            behaviours.push_back(behaviour);
    }
    // An operation that loads another scene at once takes this object and its behaviours with it.
    const engine::Ref<ButtonAction> self(this);
    bool called = false;
    for (engine::Behaviour* behaviour : behaviours) {
        // The call stands left of the ||: the other way round, the first behaviour that answers
        // would keep the rest from being called.
        called = behaviour->CallOperation(operation) || called;
        // Once the reference reads null, `operation`, `said_` and the gathered pointers must not
        // be touched.
        if (self.Get() == nullptr) return;
    }
    if (!called && !said_) {
        std::cerr << "kelm: no behaviour of \"" << Owner().Name() << "\" declares the operation \""
                  << operation << "\"\n";
        said_ = true;
    }
}

}  // namespace game
