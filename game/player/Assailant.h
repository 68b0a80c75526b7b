#pragma once

namespace game {

// An enemy as the hero's hit test sees it: the behaviour on the root of an "EnemyWeapon"
// collider's object implements it, so that the weapon of a dying or staggered enemy does no
// harm at close range. A weapon whose root has none always counts.
class Assailant {
public:
    // True while the enemy is dying (dead) or recovering from a hit.
    virtual bool IsDeadOrHurting() const = 0;

protected:
    Assailant() = default;
    Assailant(const Assailant&) = default;
    ~Assailant() = default;
};

}  // namespace game
