#pragma once

#include <memory>

namespace engine {
class SoundClip;
}

namespace game {

class GameControl;

// The battle's clips, named after the controller's fields, so that a recorded cue log reads
// "sfxHammerWhoosh". The build synthesises them from the recipes in assets/audio; they are read
// by name from the clip folder of the current world's Audio, each once per run.
struct BattleSounds {
    using Clip = std::shared_ptr<const engine::SoundClip>;
    Clip sfxHammerWhoosh, sfxThrowHammer, sfxCatchHammer, sfxHitBody, sfxHitGround, sfxLightningFall,
        sfxLightningChain, sfxEnemyWeaponHit, sfxArrowHit, sfxArrowHitGround, sfxMissileExplosion, musicBegin,
        musicBossFight, sfxWin, sfxLose;
    Clip music;  // the battle theme, looped by the controller's music player; the boss fight's too

    // Throws std::out_of_range naming a clip the current world's Audio cannot find.
    static BattleSounds Get();
    void AssignTo(GameControl& control) const;
};

}  // namespace game
