/*
 * Fills a set of battle sounds by clip name and copies them to the game controller. One table
 * drives both steps: Get looks up each row's clip in the current world's Audio, and AssignTo hands
 * the results on, so Get has to come first.
 */
#include "game/content/BattleSounds.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"

namespace game {
namespace {

using Clip = BattleSounds::Clip;

// Ties a clip name to the fields that receive it. The pointers to members let one loop fill
// differently named fields.
struct Entry {
    const char* clip;  // the clip's name, a sound of assets/audio
    Clip BattleSounds::*sound;
    Clip GameControl::*control;  // null: no field of the controller
};

// A new sound needs a row here, or its field stays null. The name "music" stands in two rows, so
// musicBossFight and music are both filled from that clip.
const Entry kEntries[] = {
    {"sfxHammerWhoosh", &BattleSounds::sfxHammerWhoosh, &GameControl::sfxHammerWhoosh},
    {"sfxThrowHammer", &BattleSounds::sfxThrowHammer, &GameControl::sfxThrowHammer},
    {"sfxCatchHammer", &BattleSounds::sfxCatchHammer, &GameControl::sfxCatchHammer},
    {"sfxHitBody", &BattleSounds::sfxHitBody, &GameControl::sfxHitBody},
    {"sfxHitGround", &BattleSounds::sfxHitGround, &GameControl::sfxHitGround},
    {"sfxLightningFall", &BattleSounds::sfxLightningFall, &GameControl::sfxLightningFall},
    {"sfxLightningChain", &BattleSounds::sfxLightningChain, &GameControl::sfxLightningChain},
    {"sfxEnemyWeaponHit", &BattleSounds::sfxEnemyWeaponHit, &GameControl::sfxEnemyWeaponHit},
    {"sfxArrowHit", &BattleSounds::sfxArrowHit, &GameControl::sfxArrowHit},
    {"sfxArrowHitGround", &BattleSounds::sfxArrowHitGround, &GameControl::sfxArrowHitGround},
    {"sfxMissileExplosion", &BattleSounds::sfxMissileExplosion, &GameControl::sfxMissileExplosion},
    {"musicBegin", &BattleSounds::musicBegin, &GameControl::musicBegin},
    {"music", &BattleSounds::musicBossFight, &GameControl::musicBossFight},
    {"sfxWin", &BattleSounds::sfxWin, &GameControl::sfxWin},
    {"sfxLose", &BattleSounds::sfxLose, &GameControl::sfxLose},
    {"music", &BattleSounds::music, nullptr},
};

}  // namespace

BattleSounds BattleSounds::Get() {
    engine::Audio& audio = engine::World::Current().GetService<engine::Audio>();
    BattleSounds sounds;
    for (const Entry& entry : kEntries) sounds.*entry.sound = audio.GetClip(entry.clip);
    return sounds;
}

void BattleSounds::AssignTo(GameControl& control) const {
    for (const Entry& entry : kEntries) {
        // Dereferencing a null pointer to member is undefined, so rows without a controller field
        // must be skipped.
        if (entry.control != nullptr) control.*entry.control = this->*entry.sound;
    }
}

}  // namespace game
