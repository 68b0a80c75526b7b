#pragma once

namespace engine {
class World;
}

namespace game {

// The battle's on-screen controls: a floating stick in the left half of the screen and, at the
// bottom right, a held attack button and the slam, throw and two lightning buttons. Each acts
// as a control of the hero's input map, so touch, keys and pads all go through one path.
void BuildTouchControls(engine::World& world);

}  // namespace game
