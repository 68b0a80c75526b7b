#pragma once

#include <optional>

namespace engine {
class World;
}

namespace game {

// What the program tells the game about this run.
struct Setup {
    bool headless = false;
    std::optional<bool> online;  // --online / --offline; unset: ask the device
};

// Registers the game's component types and scenes and loads the shared content.
void RegisterGame(engine::World& world, const Setup& setup);

// Registers what the game's content may name and code makes: every component type (those whose
// fields clips animate before the animation module), state hook and template step. The content
// checker calls it too, so whatever content can name belongs here. Safe to call more than once.
void RegisterContentTypes();

// Adds the templates the game still builds in code rather than loads from assets/.
void BuildCodeTemplates(engine::World& world);

// The scene every run starts in. It is never loaded by name from the game itself.
const char* FirstScene();

// Selects a level for the next battle, as the level menu would (for --level).
void SelectLevel(engine::World& world, int level);

}  // namespace game
