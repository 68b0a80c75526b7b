#pragma once

#include <memory>

namespace engine {
class SoundClip;
}

namespace game {

class GameControl;

// The battle's clips, synthesised once per run and named after the controller's fields, so
// that a recorded cue log reads "sfxHammerWhoosh" rather than the synthesiser's own names.
struct BattleSounds {
    using Clip = std::shared_ptr<const engine::SoundClip>;
    Clip sfxHammerWhoosh, sfxThrowHammer, sfxCatchHammer, sfxHitBody, sfxHitGround, sfxLightningFall,
        sfxLightningChain, sfxEnemyWeaponHit, sfxArrowHit, sfxArrowHitGround, sfxMissileExplosion, musicBegin,
        musicBossFight, sfxWin, sfxLose;
    Clip music;  // the battle theme, looped by the controller's music player

    static const BattleSounds& Get();
    void AssignTo(GameControl& control) const;
};

}  // namespace game
