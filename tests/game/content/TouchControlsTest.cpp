/*
 * Compares the on-screen controls of the TouchControls template with the control paths that
 * PlayerInput's actions bind. The bound paths are gathered into a set first; then the template's
 * subtree is walked and each control path is looked up there.
 */
#include <set>
#include <string>

#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "game/player/PlayerInput.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

using TouchControlsTest = ContentFixture;

// A button whose control no action binds would look right and do nothing.
TEST_F(TouchControlsTest, EveryOnScreenControlPressesAControlTheHerosInputMapBinds) {
    PlayerInput input;
    std::set<std::string> bound;
    for (const engine::InputAction* action : input.Actions()) {
        for (const engine::InputBinding* binding : action->Bindings()) bound.insert(binding->path);
    }
    std::size_t controls = 0;
    world.Templates().Get("TouchControls").VisitSubtree([&](engine::SceneObject& object) {
        // Stays empty for objects that are neither button nor stick, such as plain containers, and
        // those are skipped below.
        std::string path;
        if (const auto* button = object.GetComponent<engine::OnScreenButton>()) path = button->controlPath;
        if (const auto* stick = object.GetComponent<engine::OnScreenStick>()) path = stick->controlPath;
        if (!path.empty()) {
            ++controls;
            EXPECT_TRUE(bound.count(path) == 1) << object.Name() << ": nothing binds " << path;
        }
        return true;
    });
    // Without a lower limit the test would also pass if the walk found no controls at all.
    EXPECT_GE(controls, 6u) << "the stick and a button per action";
}

}  // namespace
}  // namespace game::test
