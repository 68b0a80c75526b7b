#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/player/BattleHost.h"

namespace engine {
class NavSurface;
class SoundClip;
class SoundPlayer;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class BattleUi;
class CrossScene;
class PlayerDatabase;
class PlayerController;
class PieceProperties;
struct Levels;
struct LevelData;
struct LevelConfigProperties;
struct LevelProperties;

// The one controller of a battle scene ("Level"). At start it builds the selected level from
// its environment pieces, collects the spawn points, bakes the navigation surface once and
// starts the two repeating calls that drive the battle: "GenerateEnemies" (the waves) and
// "ShowPieceEnv" (which pieces are shown). It counts the enemies made and killed, decides the
// outcome, writes it to the save data and opens the revival offer, the shop or the closing
// scene. It also plays every battle sound. It does no per-frame work.
class GameControl : public engine::BehaviourOf<GameControl>, public BattleHost {
public:
    // One instance of an environment piece.
    struct GamePiece {
        engine::Ref<engine::SceneObject> piece;
        float Length = 0.0f;  // metres along +z from the piece's root
    };
    // One enemy spawn point; its index in `points` is its spawn index.
    struct Point {
        engine::Ref<engine::Transform> obj;
        bool Generated = false;
        bool hasFarAttack = true;
    };
    // One end-of-battle call, for the run report.
    struct EndCall {
        double t = 0.0;    // game time, s
        std::string what;  // "LoseTheGame", "WinTheGame", "ShowShopUI", "ShowRevivalUI", "Revival"
    };

    // The live battle controller, or nullptr.
    static GameControl* Instance() { return _instance.Get(); }

    engine::Ref<PlayerController> player;         // start: the object tagged "Player"
    engine::Ref<engine::NavSurface> meshSurface;  // start: on this object
    // scene: the battle UI's panel hub, a component that implements BattleUi
    engine::Ref<engine::Component> uiControl;
    bool gameWin = false;
    std::shared_ptr<const Levels> levels;       // not read: the level comes from the cross-scene state
    std::shared_ptr<const LevelData> levelEnv;  // not read
    const LevelConfigProperties* configProperties = nullptr;  // start
    const LevelProperties* levelProperties = nullptr;         // start
    std::vector<GamePiece> pieces;
    std::vector<Point> points;
    bool isGenerating = true;
    float range = 23.0f;          // metres ahead of the player where spawn points come alive
    float showEnvOffset = 25.0f;  // metres ahead of the player where pieces are shown
    std::vector<engine::TemplateRef> enemies;
    std::vector<engine::TemplateRef> throwEnemies;
    engine::TemplateRef bossEnemy;
    int enemiesKilled = 0;
    int enemiesGenerated = 0;
    float showRate = 0.25f;  // seconds between passes of both repeating calls
    int indexThrow = 5;      // every indexThrow-th spawn index throws; at least 1
    // Every end-of-battle call so far, in order.
    std::vector<EndCall> ends;

    // The battle's sounds; set by the scene.
    std::shared_ptr<const engine::SoundClip> sfxHammerWhoosh, sfxThrowHammer, sfxCatchHammer, sfxHitBody,
        sfxHitGround, sfxLightningFall, sfxLightningChain, sfxEnemyWeaponHit, sfxArrowHit, sfxArrowHitGround,
        sfxMissileExplosion, musicBegin, musicBossFight, sfxWin, sfxLose;
    engine::Ref<engine::SoundPlayer> audioSFX;    // start: on the hero
    engine::Ref<engine::SoundPlayer> audioMusic;  // start: on this object
    float mVolume = 0.5f;                         // not read
    // Re-arm gates: a closed gate drops its cue.
    bool playMissileSFX = true;
    bool playHammerHitSFX = true;
    bool playCatchHammerSFX = true;

    // The hub behind uiControl, or nullptr.
    BattleUi* Ui() const;

    // ---- sound cues; every volume is 0..1, passed by the caller
    void PlayHammerWhoosh(float volume) override;
    void PlayHammerThrowSFX(float volume) override;
    void PlayCatchHammerSFX(float volume) override;  // gated: at most one per 0.15 s
    void PlayHammerHitBody(float volume);
    void PlayHitGroundSFX(float volume) override;
    void PlayLightningFallSFX(float volume) override;
    void PlayLightningChainSFX(float volume) override;
    void PlayEnemyWeaponHitSFX(float volume) override;
    void PlayArrowHitSFX(float volume) override;
    void PlayArrowHitGroundSFX(float volume);
    void PlayMissileHitSFX(float volume);  // gated: at most one per 3.5 s
    void PlaySFX(const std::shared_ptr<const engine::SoundClip>& clip, float volume);
    void PlayMusic();
    void StopMusicSFX();
    void PlayWinMusic();
    void PlayLoseMusic();
    void CanPlayMissileSFX() { playMissileSFX = true; }
    void CanPlayCatchHammerSFXAgain() { playCatchHammerSFX = true; }
    void CanPlayHammerHitAgain() { playHammerHitSFX = true; }

    // The visibility pass: shows the pieces near the player and hides the rest.
    void ShowPieceEnv();
    // ---- the waves
    // One wave pass: each spawn point the player comes near produces its enemy, the last one
    // the boss wave; the pass after that ends the waves.
    void GenerateEnemies();
    void Create1Enemy(const engine::Vec3& pos, bool throwing);
    void CreateBossEnemies(const engine::Vec3& pos);
    void Create1BossEnemy(const engine::Vec3& pos);

    // ---- the outcome
    // An enemy's report of its own death: counts the kill and may end the battle.
    void CheckEndGame();
    // Both do nothing after a win: a won battle stays won.
    void LoseTheGame() override;
    void WinTheGame();
    // The shop after `time` seconds (the delayed call "ShowShopUI").
    void ShowShopAfterTime(float time);
    // The shop, or the closing scene after the last level was won.
    void ShowShopUI();
    void ShowRevivalUI();
    // true: time stands still, the music pauses and the effects stop; false: both go on.
    void GamePause(bool pause);

    // ---- the hero's side (BattleHost)
    void ShowLives(int lives) override;
    void ShowCoins(int coins) override;
    void HeroRevived() override;
    bool IsOver() const override { return gameWin || lossDeclared_; }

    static void DeclareOperations(engine::OperationList::Builder<GameControl>& ops);
    static void DeclareFields(engine::FieldBuilder<GameControl>& fields);

protected:
    void OnCreate() override;
    void Start() override;

private:
    // The enemy templates, boss and throw spacing the waves will need, or a clear error.
    void CheckWaveContent() const;
    // Ends the battle once the waves are over and every enemy made is dead: lost while the
    // hero is dead (unless that death already lost it), won otherwise.
    void EndIfAllEnemiesDead();
    engine::Quat FacingPlayer(const engine::Vec3& from) const;
    // The save data after a win: the next level unlocked, the game won after the last one.
    static void UnlockAfterWin(const CrossScene& crossScene, PlayerDatabase& database);
    void RecordEnd(const char* what);

    void PrintLevel(const LevelProperties& layout);
    void UpdatePoints(const PieceProperties& pieceProperties, bool hasFarAttack);
    // A missing asset stops the battle: this throws, naming what is missing.
    [[noreturn]] void FailStart(const std::string& problem) const;

    static engine::Ref<GameControl> _instance;
    // The hero's current death has been declared a loss; cleared by its revival.
    bool lossDeclared_ = false;
};

}  // namespace game
