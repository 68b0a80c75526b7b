#include "game/content/GameSetup.h"

#include "engine/core/World.h"

namespace game {
namespace {
constexpr const char* kFirstScene = "Start";

void BuildStart(engine::World&) {}
}  // namespace

void RegisterGame(engine::World& world, const Setup&) { world.Scenes().Register({kFirstScene, BuildStart, {}}); }

const char* FirstScene() { return kFirstScene; }

void SelectLevel(engine::World&, int) {}

}  // namespace game
