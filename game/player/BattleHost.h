#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Component;
}

namespace game {

// The battle the hero fights in, as the hero sees it: the cues it asks for, the HUD counters it
// updates, and the reports of its last life and of its revival. The battle controller
// implements it and announces itself when it takes over a battle scene, so that the hero needs
// nothing of the battle module. A hero with no battle around it (a test, a tutorial) plays alone.
class BattleHost {
public:
    // The host of the battle in play, or nullptr; it counts as gone once its component is.
    static BattleHost* Current();

    // ---- sound cues; volume 0..1
    virtual void PlayHammerWhoosh(float volume) = 0;
    virtual void PlayHitGroundSFX(float volume) = 0;
    virtual void PlayEnemyWeaponHitSFX(float volume) = 0;
    virtual void PlayArrowHitSFX(float volume) = 0;
    virtual void PlayHammerThrowSFX(float volume) = 0;
    virtual void PlayCatchHammerSFX(float volume) = 0;
    virtual void PlayLightningChainSFX(float volume) = 0;
    virtual void PlayLightningFallSFX(float volume) = 0;
    // ---- the HUD's two counters of the hero
    virtual void ShowLives(int lives) = 0;
    virtual void ShowCoins(int coins) = 0;
    // The hero has lost its last life; called once per death.
    virtual void LoseTheGame() = 0;
    // The hero is back from a defeat; the battle music plays again.
    virtual void HeroRevived() = 0;
    // The battle stands ended: won (for good), or lost while the hero is down. Nothing hurts the
    // hero then, and coins earned after the end's credit are credited at once. No battle, no end.
    virtual bool IsOver() const { return false; }

protected:
    BattleHost() = default;
    BattleHost(const BattleHost&) = default;
    ~BattleHost() = default;
    // The host component takes over; a later call replaces an earlier host.
    static void SetCurrent(engine::Component& host);

private:
    static engine::Ref<engine::Component> current_;
};

}  // namespace game
