#pragma once

namespace engine {
class Collider;
}

namespace game {

// An enemy as the hero's hit test sees it: the behaviour on the root of an "EnemyWeapon"
// collider's object implements it, so that the weapon of a dying or staggered enemy does no
// harm at close range. A weapon whose root has none always counts.
class Assailant {
public:
    // True while the enemy is dying (dead) or recovering from a hit.
    virtual bool IsDeadOrHurting() const = 0;
    // How far from the hero's feet this weapon of its own may be when its swing meets him (m):
    // for a long-armed kind with a long weapon, farther than the 1.6 m of a man-sized swing. The
    // hero's close range for the weapon is the farther of the two. 0: the hero's own alone.
    virtual float CloseRange(const engine::Collider& weapon) const { return 0.0f; }

protected:
    Assailant() = default;
    Assailant(const Assailant&) = default;
    ~Assailant() = default;
};

}  // namespace game
