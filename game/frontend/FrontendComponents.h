#pragma once

namespace game {

// Registers the front end's component types ("HUD", "UIControl") with the content registry,
// and adds the interface sprites their content names (see AddInterfaceIcons). Idempotent.
void RegisterFrontendComponents();

}  // namespace game
