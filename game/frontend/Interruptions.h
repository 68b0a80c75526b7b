#pragma once

namespace engine {
class World;
}

namespace game {

// When the player turns away from the game (the focus lost, the window hidden or minimised, the
// app or page sent to the background) the sound stops and the save is written, so that nothing
// is lost if the system ends the program there; the sound comes back with the player. A battle
// in play pauses too (UIControl). Call once per world, at start-up.
void KeepTheGameWhenAway(engine::World& world);

}  // namespace game
