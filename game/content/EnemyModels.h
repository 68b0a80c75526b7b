#pragma once

namespace engine {
class World;
}

namespace game {

// Enemy model templates, named as the level catalogue names them. Each is a rigid-part body
// with the joints later clips will move (Hips, Hips/Torso, .../Head, .../ArmL|ArmR/HandL|HandR,
// Hips/LegL|LegR), its weapon under a hand ("Weapon"), a "HeadPos" point above the head, a
// capsule collider on the Enemy layer standing on the root (origin at the feet) and a blob
// shadow. The root is tagged "Enemy". No behaviour yet.
inline constexpr const char* kGruntTemplate = "Grunt";              // stocky, olive skin, wooden club
inline constexpr const char* kAxeThrowerTemplate = "AxeThrower";    // lean, twin axes
inline constexpr const char* kShieldBearerTemplate = "ShieldBearer";  // round wooden shield
inline constexpr const char* kBossTemplate = "Boss";                // twice the size, horned helmet, great club

// Adds every enemy model template to world.Templates().
void BuildEnemyModels(engine::World& world);

}  // namespace game
