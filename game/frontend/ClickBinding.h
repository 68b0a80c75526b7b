#pragma once

#include <utility>

#include "engine/core/InstanceOnly.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"

namespace game {

// Binds a button's click to an action of a component that may go before the button does (a
// button of another screen): a click after the component is gone does nothing.
template <class Owner, class Action>
void BindClick(engine::UiButton* button, Owner& owner, Action action) {
    if (button == nullptr) return;
    button->onClick.Add([self = engine::Ref<Owner>(&owner), action] {
        if (Owner* alive = self.Get()) action(*alive);
    });
}

// Whether a screen component has bound its buttons. They are bound when it is first enabled, not
// at start: a panel that opens with time stopped (the pause panel) runs no start. A copy (a
// template instantiated) binds its own.
class BindOnce {
public:
    // True the first time only.
    bool First() { return !std::exchange(*done_, true); }

private:
    engine::InstanceOnly<bool> done_;
};

}  // namespace game
