#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"

namespace engine {
class NavSurface;
class SoundClip;
class SoundPlayer;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class PlayerController;
class PieceProperties;
class UIControl;  // the battle UI's panel hub, set by the scene
struct Levels;
struct LevelData;
struct LevelConfigProperties;
struct LevelProperties;

// The one controller of a battle scene ("Level"). At start it builds the selected level from
// its environment pieces, collects the spawn points, bakes the navigation surface once and
// starts the two repeating calls that drive the battle: "GenerateEnemies" (the waves) and
// "ShowPieceEnv" (which pieces are shown). It also plays every battle sound. It does no
// per-frame work.
class GameControl : public engine::BehaviourOf<GameControl> {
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

    // The live battle controller, or nullptr.
    static GameControl* Instance() { return _instance.Get(); }

    engine::Ref<PlayerController> player;              // start: the object tagged "Player"
    engine::Ref<engine::NavSurface> meshSurface;       // start: on this object
    engine::Ref<UIControl> uiControl;                  // scene
    bool gameWin = false;
    std::shared_ptr<const Levels> levels;              // not read: the level comes from the cross-scene state
    std::shared_ptr<const LevelData> levelEnv;         // not read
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
    int indexThrow = 5;

    // The battle's sounds; set by the scene.
    std::shared_ptr<const engine::SoundClip> sfxHammerWhoosh, sfxThrowHammer, sfxCatchHammer, sfxHitBody, sfxHitGround,
        sfxLightningFall, sfxLightningChain, sfxEnemyWeaponHit, sfxArrowHit, sfxArrowHitGround, sfxMissileExplosion,
        musicBegin, musicBossFight, sfxWin, sfxLose;
    engine::Ref<engine::SoundPlayer> audioSFX;    // start: on the hero
    engine::Ref<engine::SoundPlayer> audioMusic;  // start: on this object
    float mVolume = 0.5f;                         // not read
    // Re-arm gates: a closed gate drops its cue.
    bool playMissileSFX = true;
    bool playHammerHitSFX = true;
    bool playCatchHammerSFX = true;

    // ---- sound cues; every volume is 0..1, passed by the caller
    void PlayHammerWhoosh(float volume);
    void PlayHammerThrowSFX(float volume);
    void PlayCatchHammerSFX(float volume);  // gated: at most one per 0.15 s
    void PlayHammerHitBody(float volume);
    void PlayHitGroundSFX(float volume);
    void PlayLightningFallSFX(float volume);
    void PlayLightningChainSFX(float volume);
    void PlayEnemyWeaponHitSFX(float volume);
    void PlayArrowHitSFX(float volume);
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
    // The wave pass; its body comes with the enemy waves.
    void GenerateEnemies();
    // An enemy's report of its own death: counts the kill and may end the battle.
    void CheckEndGame();

    static void DeclareOperations(engine::OperationList::Builder<GameControl>& ops);
    static void DeclareFields(engine::FieldBuilder<GameControl>& fields);

protected:
    void OnCreate() override;
    void Start() override;

private:
    void PrintLevel(const LevelProperties& layout);
    void UpdatePoints(const PieceProperties& pieceProperties, bool hasFarAttack);
    // A missing asset stops the battle: this throws, naming what is missing.
    [[noreturn]] void FailStart(const std::string& problem) const;

    static engine::Ref<GameControl> _instance;
};

}  // namespace game
