#pragma once

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kHeroTemplate = "Hero";
// The hero's animation controller, relative to the asset root.
inline constexpr const char* kHeroController = "anim/hero/hero.controller.json";
// The hero's melee attack triggers, in the order of AttackTrigger; each starts a state tagged
// "StandAttack". The first and the last swing with the slash effect and the whoosh.
inline constexpr const char* kHeroAttacks[] = {"Attack1", "Attack2", "Attack3", "Attack4", "Attack5"};

// Adds the template "Hero" to world.Templates(): the root (tag "Player", layer Player) with a
// character mover whose capsule stands on the root's position (the feet), the animator running
// kHeroController, the PlayerController with every part reference set, a sound player for
// one-shots and a blob shadow; under it the rigid-part body with the joints the clips move
// (Hips, Hips/Torso, .../Head, .../ArmL|ArmR/ForearmL|ForearmR/HandL|HandR, Hips/LegL|LegR/
// ShinL|ShinR), the hammer in the right hand, the weapon and slam volumes and the effects.
// Needs the physics, render, audio, anim and battle component types registered, and reads the
// controller file (engine::ContentError when it is broken).
void BuildHeroTemplate(engine::World& world);

}  // namespace game
