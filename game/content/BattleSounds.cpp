#include "game/content/BattleSounds.h"

#include <stdexcept>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundKit.h"
#include "game/battle/GameControl.h"

namespace game {
namespace {

BattleSounds::Clip Renamed(const char* kitName, const char* name) {
    std::shared_ptr<engine::SoundClip> source = engine::SoundKit::Make(kitName);
    if (!source) throw std::logic_error(std::string("the sound kit has no \"") + kitName + "\"");
    return engine::SoundClip::FromSamples(name, source->Samples(), source->SampleRate());
}

BattleSounds Make() {
    BattleSounds s;
    s.sfxHammerWhoosh = Renamed("whoosh", "sfxHammerWhoosh");
    s.sfxThrowHammer = Renamed("throw", "sfxThrowHammer");
    s.sfxCatchHammer = Renamed("thud", "sfxCatchHammer");
    s.sfxHitBody = Renamed("hit", "sfxHitBody");
    s.sfxHitGround = Renamed("slam", "sfxHitGround");
    s.sfxLightningFall = Renamed("thunder", "sfxLightningFall");
    s.sfxLightningChain = Renamed("zap", "sfxLightningChain");
    s.sfxEnemyWeaponHit = Renamed("clang", "sfxEnemyWeaponHit");
    s.sfxArrowHit = Renamed("thwack", "sfxArrowHit");
    s.sfxArrowHitGround = Renamed("tick", "sfxArrowHitGround");
    s.sfxMissileExplosion = Renamed("boom", "sfxMissileExplosion");
    s.musicBegin = Renamed("fanfare", "musicBegin");
    s.music = Renamed("music", "music");
    s.musicBossFight = s.music;
    s.sfxWin = Renamed("win", "sfxWin");
    s.sfxLose = Renamed("lose", "sfxLose");
    return s;
}

}  // namespace

const BattleSounds& BattleSounds::Get() {
    static const BattleSounds sounds = Make();
    return sounds;
}

void BattleSounds::AssignTo(GameControl& control) const {
    control.sfxHammerWhoosh = sfxHammerWhoosh;
    control.sfxThrowHammer = sfxThrowHammer;
    control.sfxCatchHammer = sfxCatchHammer;
    control.sfxHitBody = sfxHitBody;
    control.sfxHitGround = sfxHitGround;
    control.sfxLightningFall = sfxLightningFall;
    control.sfxLightningChain = sfxLightningChain;
    control.sfxEnemyWeaponHit = sfxEnemyWeaponHit;
    control.sfxArrowHit = sfxArrowHit;
    control.sfxArrowHitGround = sfxArrowHitGround;
    control.sfxMissileExplosion = sfxMissileExplosion;
    control.musicBegin = musicBegin;
    control.musicBossFight = musicBossFight;
    control.sfxWin = sfxWin;
    control.sfxLose = sfxLose;
}

}  // namespace game
