#include "game/battle/GameControl.h"

#include "game/battle/BattleReport.h"

#include <stdexcept>

#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "game/data/LevelConfigProperties.h"
#include "game/data/LevelProperties.h"
#include "game/data/PieceProperties.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {

engine::Ref<GameControl> GameControl::_instance;

void GameControl::DeclareOperations(engine::OperationList::Builder<GameControl>& ops) {
    ops.Add("GenerateEnemies", &GameControl::GenerateEnemies)
        .Add("ShowPieceEnv", &GameControl::ShowPieceEnv)
        .Add("CanPlayMissileSFX", &GameControl::CanPlayMissileSFX)
        .Add("CanPlayCatchHammerSFXAgain", &GameControl::CanPlayCatchHammerSFXAgain)
        .Add("CanPlayHammerHitAgain", &GameControl::CanPlayHammerHitAgain)
        .Add("PlayWinMusic", &GameControl::PlayWinMusic)
        .Add("PlayLoseMusic", &GameControl::PlayLoseMusic)
        .Add("PlayMusic", &GameControl::PlayMusic)
        .Add("StopMusicSFX", &GameControl::StopMusicSFX);
}

void GameControl::DeclareFields(engine::FieldBuilder<GameControl>& f) {
    using G = GameControl;
    f.Add("range", &G::range)
        .Add("showEnvOffset", &G::showEnvOffset)
        .Add("showRate", &G::showRate)
        .Add("indexThrow", &G::indexThrow)
        .Add("mVolume", &G::mVolume)
        .Add("sfxHammerWhoosh", &G::sfxHammerWhoosh)
        .Add("sfxThrowHammer", &G::sfxThrowHammer)
        .Add("sfxCatchHammer", &G::sfxCatchHammer)
        .Add("sfxHitBody", &G::sfxHitBody)
        .Add("sfxHitGround", &G::sfxHitGround)
        .Add("sfxLightningFall", &G::sfxLightningFall)
        .Add("sfxLightningChain", &G::sfxLightningChain)
        .Add("sfxEnemyWeaponHit", &G::sfxEnemyWeaponHit)
        .Add("sfxArrowHit", &G::sfxArrowHit)
        .Add("sfxArrowHitGround", &G::sfxArrowHitGround)
        .Add("sfxMissileExplosion", &G::sfxMissileExplosion)
        .Add("musicBegin", &G::musicBegin)
        .Add("musicBossFight", &G::musicBossFight)
        .Add("sfxWin", &G::sfxWin)
        .Add("sfxLose", &G::sfxLose);
}

void GameControl::OnCreate() {
    // A second controller (say, left over while a new battle scene comes in) gives way.
    GameControl* current = _instance.Get();
    if (current != nullptr && current != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    _instance = engine::Ref<GameControl>(this);
}

void GameControl::FailStart(const std::string& problem) const {
    throw std::runtime_error("the battle cannot start: " + problem);
}

void GameControl::Start() {
    engine::World& world = GetWorld();
    // 1-2. The two sound players and the hero.
    audioMusic = engine::Ref<engine::SoundPlayer>(Owner().GetComponent<engine::SoundPlayer>());
    engine::SceneObject* hero = world.FindWithTag("Player");
    if (hero == nullptr) FailStart("no object is tagged \"Player\"");
    player = engine::Ref<PlayerController>(hero->GetComponent<PlayerController>());
    if (!player) FailStart("the object tagged \"Player\" has no PlayerController");
    audioSFX = engine::Ref<engine::SoundPlayer>(hero->GetComponent<engine::SoundPlayer>());
    // 3-4. The selected level.
    CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr || crossScene->configProperties == nullptr || crossScene->levelProperties == nullptr) {
        FailStart("no level is selected");
    }
    configProperties = crossScene->configProperties;
    enemies = configProperties->enemyPrefabs;
    throwEnemies = configProperties->throwEnemyPrefabs;
    bossEnemy = configProperties->bossPrefab;
    levelProperties = crossScene->levelProperties;
    PrintLevel(*levelProperties);
    // 5. Every piece is still active, so the mesh covers the whole level; it is never rebuilt.
    meshSurface = engine::Ref<engine::NavSurface>(Owner().GetComponent<engine::NavSurface>());
    if (!meshSurface) FailStart("the controller's object has no NavSurface");
    if (const engine::NavBakeResult baked = meshSurface->Bake(); !baked) FailStart("the navigation bake failed: " + baked.error);
    // 6-7. The two passes that drive the battle.
    CallRepeating("GenerateEnemies", 0.25f, showRate);
    CallRepeating("ShowPieceEnv", 0.5f, showRate);
    // 8. The opening cue on every third level.
    if (configProperties->levelIndex % 3 == 0) PlaySFX(musicBegin, 0.25f);
    AddBattleReportSections(world);
}

void GameControl::PrintLevel(const LevelProperties& layout) {
    engine::World& world = GetWorld();
    for (std::size_t i = 0; i < layout.Sections.size(); ++i) {
        const Piece& section = layout.Sections[i];
        engine::SceneObject* source = section.piecePrefab.Get();
        if (source == nullptr) FailStart("piece " + std::to_string(i) + ": no template \"" + section.piecePrefab.Name() + "\"");
        // At the root of the scene, with the template's own rotation.
        engine::SceneObject& instance =
            world.Instantiate(*source, section.postion, source->GetTransform().LocalRotation(), nullptr);
        auto* properties = instance.GetComponent<PieceProperties>();
        if (properties == nullptr) {
            FailStart("piece template \"" + section.piecePrefab.Name() + "\" has no PieceProperties");
        }
        UpdatePoints(*properties, section.farAttack);
        pieces.push_back({engine::Ref<engine::SceneObject>(instance), properties->Length});
    }
}

void GameControl::UpdatePoints(const PieceProperties& pieceProperties, bool hasFarAttack) {
    for (const auto& point : pieceProperties.points) points.push_back({point, false, hasFarAttack});
}

void GameControl::ShowPieceEnv() {
    PlayerController* hero = player.Get();
    if (hero == nullptr) return;
    const engine::Vec3 at = hero->GetTransform().Position();
    for (const GamePiece& piece : pieces) {
        engine::SceneObject* object = piece.piece.Get();
        if (object == nullptr) continue;
        const engine::Vec3 root = object->GetTransform().Position();
        // A piece more than 1 m below the player is seen from farther away.
        const float lookAhead = at.y > root.y + 1.0f ? showEnvOffset + 16.0f : showEnvOffset;
        object->SetActive(at.z >= root.z - lookAhead && at.z <= root.z + piece.Length + 3.0f);
    }
}

void GameControl::GenerateEnemies() {}

void GameControl::CheckEndGame() { ++enemiesKilled; }

// ---------------------------------------------------------------- sound

void GameControl::PlaySFX(const std::shared_ptr<const engine::SoundClip>& clip, float volume) {
    if (engine::SoundPlayer* sfx = audioSFX.Get(); sfx != nullptr && clip) sfx->PlayOneShot(clip, volume);
}

void GameControl::PlayHammerWhoosh(float volume) { PlaySFX(sfxHammerWhoosh, volume); }
void GameControl::PlayHammerThrowSFX(float volume) { PlaySFX(sfxThrowHammer, volume); }
void GameControl::PlayHammerHitBody(float volume) { PlaySFX(sfxHitBody, volume); }
void GameControl::PlayHitGroundSFX(float volume) { PlaySFX(sfxHitGround, volume); }
void GameControl::PlayLightningFallSFX(float volume) { PlaySFX(sfxLightningFall, volume); }
void GameControl::PlayLightningChainSFX(float volume) { PlaySFX(sfxLightningChain, volume); }
void GameControl::PlayEnemyWeaponHitSFX(float volume) { PlaySFX(sfxEnemyWeaponHit, volume); }
void GameControl::PlayArrowHitSFX(float volume) { PlaySFX(sfxArrowHit, volume); }
void GameControl::PlayArrowHitGroundSFX(float volume) { PlaySFX(sfxArrowHitGround, volume); }

void GameControl::PlayCatchHammerSFX(float volume) {
    if (!playCatchHammerSFX) return;
    PlaySFX(sfxCatchHammer, volume);
    playCatchHammerSFX = false;
    CallLater("CanPlayCatchHammerSFXAgain", 0.15f);
}

void GameControl::PlayMissileHitSFX(float volume) {
    if (!playMissileSFX) return;
    PlaySFX(sfxMissileExplosion, volume);
    playMissileSFX = false;
    CallLater("CanPlayMissileSFX", 3.5f);
}

void GameControl::PlayMusic() {
    if (engine::SoundPlayer* music = audioMusic.Get()) music->Play();
}

void GameControl::StopMusicSFX() {
    if (engine::SoundPlayer* music = audioMusic.Get()) music->Pause();
    if (engine::SoundPlayer* sfx = audioSFX.Get()) sfx->Stop();
}

void GameControl::PlayWinMusic() {
    StopMusicSFX();
    PlaySFX(sfxWin, 0.5f);
}

void GameControl::PlayLoseMusic() {
    StopMusicSFX();
    PlaySFX(sfxLose, 0.5f);
}

}  // namespace game
