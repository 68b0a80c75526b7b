/*
 * Gives tests a battle host that plays nothing and keeps what it was asked for: cues and battle
 * events go into one list in call order, while lives and coins hold just the latest value shown.
 * It makes itself the current host when it is created.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/player/BattleHost.h"

namespace game::testing {

// The battle as the hero sees it, recording every call: "whoosh", "ground", "weaponHit <v>",
// "arrowHit <v>", "throw <v>", "catch <v>", "chain <v>", "fall <v>", "lost", "revived".
class RecordingHost : public engine::BehaviourOf<RecordingHost>, public BattleHost {
public:
    std::vector<std::string> calls;
    // Stays at -1 until a value is shown, which lets a test tell "never shown" from a real 0.
    int lives = -1;
    int coins = -1;

    void PlayHammerWhoosh(float) override { calls.emplace_back("whoosh"); }
    void PlayHitGroundSFX(float) override { calls.emplace_back("ground"); }
    void PlayEnemyWeaponHitSFX(float volume) override { Cue("weaponHit", volume); }
    void PlayArrowHitSFX(float volume) override { Cue("arrowHit", volume); }
    void PlayHammerThrowSFX(float volume) override { Cue("throw", volume); }
    void PlayCatchHammerSFX(float volume) override { Cue("catch", volume); }
    void PlayLightningChainSFX(float volume) override { Cue("chain", volume); }
    void PlayLightningFallSFX(float volume) override { Cue("fall", volume); }
    void ShowLives(int value) override { lives = value; }
    void ShowCoins(int value) override { coins = value; }
    void LoseTheGame() override { calls.emplace_back("lost"); }
    void HeroRevived() override { calls.emplace_back("revived"); }

protected:
    void OnCreate() override { SetCurrent(*this); }

private:
    // std::to_string writes a float with six decimals, so a volume of 0.5 on a throw is recorded
    // as "throw 0.500000".
    void Cue(const char* name, float volume) {
        calls.push_back(std::string(name) + " " + std::to_string(volume));
    }
};

}  // namespace game::testing
