/*
 * Runs a battle from level setup to the final panel. Start instantiates the level's pieces,
 * gathers their spawn points in order, bakes navigation and schedules two repeating passes, one
 * spawning enemies and one showing or hiding pieces. Spawning raises enemiesGenerated and death
 * reports raise enemiesKilled; once isGenerating is false and the counts meet, the battle is won
 * or lost. The outcome saves coins and unlocks, then schedules the jingle and the next panel by
 * operation name. The flags gameWin and lossDeclared_ keep an outcome from being declared twice,
 * and a revival clears the latter.
 */
#include "game/battle/GameControl.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavSurface.h"
#include "game/battle/BattleReport.h"
#include "game/battle/BattleUi.h"
#include "game/data/LevelConfigProperties.h"
#include "game/data/LevelProperties.h"
#include "game/data/Levels.h"
#include "game/data/PieceProperties.h"
#include "game/data/PlayerDatabase.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {

engine::Ref<GameControl> GameControl::_instance;

// CallLater, CallRepeating and CancelCalls name their target by string, so the names here must
// match the strings used in the rest of the file. The compiler can't check that match; rename both
// sides together.
void GameControl::DeclareOperations(engine::OperationList::Builder<GameControl>& ops) {
    ops.Add("GenerateEnemies", &GameControl::GenerateEnemies)
        .Add("ShowPieceEnv", &GameControl::ShowPieceEnv)
        .Add("CanPlayMissileSFX", &GameControl::CanPlayMissileSFX)
        .Add("CanPlayCatchHammerSFXAgain", &GameControl::CanPlayCatchHammerSFXAgain)
        .Add("CanPlayHammerHitAgain", &GameControl::CanPlayHammerHitAgain)
        .Add("PlayWinMusic", &GameControl::PlayWinMusic)
        .Add("PlayLoseMusic", &GameControl::PlayLoseMusic)
        .Add("PlayMusic", &GameControl::PlayMusic)
        .Add("StopMusicSFX", &GameControl::StopMusicSFX)
        .Add("ShowShopUI", &GameControl::ShowShopUI)
        .Add("ShowRevivalUI", &GameControl::ShowRevivalUI);
}

namespace {
// "uiControl" names the object of the battle UI's hub; the field takes the component on it
// that implements BattleUi.
void LoadUiControl(GameControl& control, const engine::Json& json, engine::LoadContext& context,
                   const std::string& path) {
    // An explicit null clears the reference, and the battle then runs without panels: the users of
    // Ui() test for nullptr.
    if (json.is_null()) {
        control.uiControl = engine::Ref<engine::Component>();
        return;
    }
    if (!json.is_string()) context.Fail(path, "expected the path of an object");
    // The lookup is deferred so that the target may be an object loaded after this one. The lambda
    // keeps references to control and context, so both must outlive the deferred call; the path
    // strings are copied.
    context.Defer([&control, &context, target = json.get<std::string>(), path] {
        engine::SceneObject* object = context.resolve ? context.resolve(target) : nullptr;
        if (object == nullptr) context.Fail(path, "no object at \"" + target + "\"");
        // BattleUi doesn't derive from Component, so this is a cast across to the other base of
        // the same object. It gives nullptr both when the object has no BattleUi and when its
        // BattleUi is not a Component, and the next line reports either case.
        auto* hub = dynamic_cast<engine::Component*>(object->GetComponent<BattleUi>());
        if (hub == nullptr) context.Fail(path, "\"" + target + "\" has no battle UI hub");
        control.uiControl = engine::Ref<engine::Component>(hub);
    });
}
}  // namespace

void GameControl::DeclareFields(engine::FieldBuilder<GameControl>& f) {
    using G = GameControl;
    f.Add("range", &G::range)
        .Add("showEnvOffset", &G::showEnvOffset)
        .Add("showRate", &G::showRate, engine::kSeconds)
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
        .Add("sfxLose", &G::sfxLose)
        .Custom("uiControl", LoadUiControl, [](const G& control) {
            // An unset hub is written as JSON null, which LoadUiControl reads back as an empty
            // reference.
            return control.uiControl.Raw() == nullptr ? engine::Json()
                                                      : engine::Json(control.uiControl.Raw()->Owner().Name());
        });
}

// Claims the single-controller slot. The loser returns before touching _instance or the BattleHost
// registration, so both go on naming the first controller.
void GameControl::OnCreate() {
    // A second controller (say, left over while a new battle scene comes in) gives way.
    GameControl* current = _instance.Get();
    if (current != nullptr && current != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    _instance = engine::Ref<GameControl>(this);
    BattleHost::SetCurrent(*this);
}

// Looks the interface up again on each call instead of caching it. The result is nullptr when
// uiControl is unset or no longer resolves, so test it before use.
BattleUi* GameControl::Ui() const {
    return dynamic_cast<BattleUi*>(uiControl.Get());
}

// Throws and does not return, which lets callers use a pointer right after checking it without
// another branch.
void GameControl::FailStart(const std::string& problem) const {
    throw std::runtime_error("the battle cannot start: " + problem);
}

// The order matters: the level data must be copied before CheckWaveContent reads it, PrintLevel
// must fill pieces and points before the check and the bake, and the repeating passes come after
// everything they use. A failure at any check leaves by exception, before the passes are
// scheduled.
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
    if (crossScene == nullptr || crossScene->configProperties == nullptr ||
        crossScene->levelProperties == nullptr) {
        FailStart("no level is selected");
    }
    // These point into data held elsewhere and are read throughout the battle, so the selected
    // level's data must outlive this controller.
    configProperties = crossScene->configProperties;
    enemies = configProperties->enemyPrefabs;
    throwEnemies = configProperties->throwEnemyPrefabs;
    bossEnemy = configProperties->bossPrefab;
    levelProperties = crossScene->levelProperties;
    PrintLevel(*levelProperties);
    // Needs the points from PrintLevel, because whether throwing enemies are required depends on
    // them.
    CheckWaveContent();
    // 5. Every piece is still active, so the mesh covers the whole level; it is never rebuilt.
    meshSurface = engine::Ref<engine::NavSurface>(Owner().GetComponent<engine::NavSurface>());
    if (!meshSurface) FailStart("the controller's object has no NavSurface");
    if (const engine::NavBakeResult baked = meshSurface->Bake(); !baked)
        FailStart("the navigation bake failed: " + baked.error);
    // No banner over a fight.
    if (BattleUi* ui = Ui()) ui->HideBanner();
    // 6-7. The two passes that drive the battle.
    CallRepeating("GenerateEnemies", 0.25f, showRate);
    // Starts later than the wave pass, at 0.5 s against 0.25 s, so the first wave pass still finds
    // the pieces as PrintLevel made them.
    CallRepeating("ShowPieceEnv", 0.5f, showRate);
    // 8. The opening cue on every third level.
    if (configProperties->levelIndex % 3 == 0) PlaySFX(musicBegin, 0.25f);
    AddBattleReportSections(world);
}

// Creates the pieces in the order of Sections. That order also fixes the spawn indexes: the last
// point added is the one GenerateEnemies treats as the boss point and as the end of the waves, so
// reordering sections changes both.
void GameControl::PrintLevel(const LevelProperties& layout) {
    engine::World& world = GetWorld();
    for (std::size_t i = 0; i < layout.Sections.size(); ++i) {
        const Piece& section = layout.Sections[i];
        engine::SceneObject* source = section.piecePrefab.Get();
        if (source == nullptr)
            FailStart("piece " + std::to_string(i) + ": no template \"" + section.piecePrefab.Name() + "\"");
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

// The far-attack setting belongs to the section, so every point of a piece gets the same value.
// New points start as not yet generated.
void GameControl::UpdatePoints(const PieceProperties& pieceProperties, bool hasFarAttack) {
    for (const auto& point : pieceProperties.points) points.push_back({point, false, hasFarAttack});
}

// Tests each piece's stretch along z against the hero. Hiding a piece also holds back its spawn
// points, because GenerateEnemies skips points that are inactive in the hierarchy.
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
        // With showEnvOffset 25, a piece at z 100 with Length 20 is shown while the hero's z is
        // between 75 and 123. If the hero stands more than 1 m above its root, it appears from z
        // 59. The extra 3 m keep a piece visible just after the hero leaves it.
        object->SetActive(at.z >= root.z - lookAhead && at.z <= root.z + piece.Length + 3.0f);
    }
}

// Checks at the start what the spawning code later uses without checks: Create1Enemy indexes its
// pool and dereferences the template, and Create1BossEnemy dereferences the boss template. Keep
// the two in step when adding a kind of enemy.
void GameControl::CheckWaveContent() const {
    const std::string level = "level " + std::to_string(configProperties->levelIndex);
    auto check = [&](const engine::TemplateRef& ref, const char* role) {
        if (ref.Get() == nullptr) FailStart(level + ": no " + role + " template \"" + ref.Name() + "\"");
    };
    // indexThrow is the divisor of a remainder in GenerateEnemies, so zero would be undefined
    // behaviour there.
    if (indexThrow < 1)
        FailStart(level + ": indexThrow is " + std::to_string(indexThrow) + ", it must be at least 1");
    if (enemies.empty()) FailStart(level + ": the enemy template list is empty");
    for (const engine::TemplateRef& ref : enemies) check(ref, "enemy");
    const bool farAttack =
        std::any_of(points.begin(), points.end(), [](const Point& p) { return p.hasFarAttack; });
    // An empty throwing list is fine as long as no point has far attack, since such points take
    // their enemies from the ordinary list.
    if (farAttack && throwEnemies.empty()) {
        FailStart(level +
                  ": the throwing enemy template list is empty, and the layout has far-attack pieces");
    }
    for (const engine::TemplateRef& ref : throwEnemies) check(ref, "throwing enemy");
    // A level with numBoss 0 needs no boss template; its last point gets one ordinary or throwing
    // enemy instead.
    if (configProperties->numBoss >= 1) check(bossEnemy, "boss");
}

// ---------------------------------------------------------------- the waves

void GameControl::GenerateEnemies() {
    // Stops a pass from spawning or ending the battle again once the waves are over.
    if (!isGenerating) return;
    PlayerController* hero = player.Get();
    if (hero == nullptr) return;
    const engine::Vec3 at = hero->GetTransform().Position();
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point& p = points[i];
        if (i == last && p.Generated) {
            // The pass after the last point produced its enemies; this iteration finds it done.
            isGenerating = false;
            // The flag is cleared before the end check below, which depends on it. The loop then
            // skips this point as already generated.
            CancelCalls("GenerateEnemies");
        }
        engine::Transform* point = p.obj.Get();
        // A point on a hidden piece is passed over without being marked, so a later pass can still
        // use it.
        if (point == nullptr || p.Generated || !point->Owner().ActiveInHierarchy()) continue;
        const engine::Vec3 spawn = point->Position();
        // A point more than 1 m below the player is reached from farther away.
        const float reach = at.y > spawn.y + 1.0f ? range + 16.0f : range;
        // Only points level with the hero or ahead in z qualify. With range 23 and the hero at z
        // 10, z 10 to 33 is in reach, or up to 49 when the hero is more than 1 m above the point.
        if (spawn.z < at.z || spawn.z > at.z + reach) continue;
        // With indexThrow 5, indexes 0, 5 and 10 throw, provided their piece has far attack. The
        // index counts points across the whole level, not within a piece.
        const bool throwing = static_cast<int>(i) % indexThrow == 0 && p.hasFarAttack;
        if (i == last && configProperties->numBoss >= 1) {
            CreateBossEnemies(spawn);
        } else {
            Create1Enemy(spawn, throwing);
        }
        p.Generated = true;
    }
    // Every enemy may have died before the waves were over; no kill report would end it then.
    if (!isGenerating) EndIfAllEnemiesDead();
}

// Looks along the full line to the hero, height difference included, so an enemy spawned above or
// below starts tilted. Without a hero it gets no rotation.
engine::Quat GameControl::FacingPlayer(const engine::Vec3& from) const {
    const PlayerController* hero = player.Get();
    return hero == nullptr ? engine::kQuatIdentity
                           : engine::LookRotation(hero->GetTransform().Position() - from);
}

// Picks at random from one pool. Range must leave out its upper bound for the index to stay inside
// the pool, and an empty pool is ruled out by CheckWaveContent.
void GameControl::Create1Enemy(const engine::Vec3& pos, bool throwing) {
    const std::vector<engine::TemplateRef>& pool = throwing ? throwEnemies : enemies;
    const int k = GetWorld().GetRandom().Range(0, static_cast<int>(pool.size()));
    GetWorld().Instantiate(*pool[static_cast<std::size_t>(k)].Get(), pos, FacingPlayer(pos));
    // Counted per instance made, because the battle ends when the kill reports reach this number.
    // An enemy spawned without this step would let the battle end one kill early.
    ++enemiesGenerated;
}

void GameControl::CreateBossEnemies(const engine::Vec3& pos) {
    for (int k = 0; k < configProperties->numBoss; ++k) {
        // Side by side: x + 0, x - 1.5, x + 3, x - 4.5, ...
        const float x = k % 2 == 0 ? 1.5f * static_cast<float>(k) : -1.5f * static_cast<float>(k);
        // With the upper bound left out, this shifts a boss by -1, 0 or 1 m in z, so the row is
        // uneven.
        const auto z = static_cast<float>(GetWorld().GetRandom().Range(-1, 2));
        Create1BossEnemy(pos + engine::Vec3(x, 0.0f, z));
    }
}

void GameControl::Create1BossEnemy(const engine::Vec3& pos) {
    GetWorld().Instantiate(*bossEnemy.Get(), pos, FacingPlayer(pos));
    ++enemiesGenerated;
}

// ---------------------------------------------------------------- the outcome

void GameControl::CheckEndGame() {
    // Counts kills during the waves too, but the end is tested only after them: having no enemy
    // alive says nothing about the points still ahead. An enemy must report its death once, or the
    // count runs ahead.
    ++enemiesKilled;
    if (!isGenerating) EndIfAllEnemiesDead();
}

void GameControl::EndIfAllEnemiesDead() {
    // With 12 made and 11 killed the battle goes on; the twelfth report ends it. Zero made and
    // zero killed also passes, so the caller must first know that the waves are over.
    if (enemiesKilled < enemiesGenerated) return;
    const PlayerController* hero = player.Get();
    if (hero != nullptr && hero->dead) {
        // The death already lost the battle; losing it again would replay the jingle and the offer.
        if (!lossDeclared_) LoseTheGame();
        return;
    }
    WinTheGame();
}

// BattleReport compares these names to work out the outcome, so a renamed string must be changed
// there as well.
void GameControl::RecordEnd(const char* what) {
    ends.push_back({GetWorld().GetTime().gameTime, what});
}

// Guards against a previous win but not against a previous loss, so a second call would record and
// schedule everything again. EndIfAllEnemiesDead checks lossDeclared_ for that reason. The jingle
// comes at 1.5 s, ahead of the revival offer at 2 s or the shop at 3.5 s.
void GameControl::LoseTheGame() {
    if (gameWin) return;
    RecordEnd("LoseTheGame");
    lossDeclared_ = true;
    CallLater("PlayLoseMusic", 1.5f);
    gameWin = false;
    if (BattleUi* ui = Ui()) ui->ShowReplayIcon(true);
    if (BattleUi* ui = Ui()) ui->ShowOutcome(false);
    CrossScene* crossScene = CrossScene::Instance();
    if (crossScene != nullptr) crossScene->canShowBanner = true;
    // Must come before OffersRevival is asked, because the offer is weighed against the saved
    // coins.
    if (PlayerController* hero = player.Get()) hero->SaveCoinsToDatabase();
    // An offer that offers nothing (too few coins for the current price, and no advertisement)
    // would only count down to the shop.
    const BattleUi* ui = Ui();
    if (ui != nullptr && ui->OffersRevival()) {
        CallLater("ShowRevivalUI", 2.0f);
    } else {
        ShowShopAfterTime(3.5f);
    }
}

// The gameWin guard makes a repeated call harmless to the save data and the schedule. ShowShopUI
// reads the flag later to choose between the shop and the closing scene.
void GameControl::WinTheGame() {
    if (gameWin) return;
    RecordEnd("WinTheGame");
    CallLater("PlayWinMusic", 1.5f);
    gameWin = true;
    if (BattleUi* ui = Ui()) ui->ShowReplayIcon(false);
    if (BattleUi* ui = Ui()) ui->ShowOutcome(true);
    CrossScene* crossScene = CrossScene::Instance();
    PlayerDatabase* database = PlayerDatabase::instance();
    // The unlocks and the coins are one change of the record: the file is written once for them.
    const PlayerDatabase::SaveScope oneWrite;
    if (crossScene != nullptr) {
        crossScene->canShowBanner = true;
        if (database != nullptr) UnlockAfterWin(*crossScene, *database);
    }
    // Still inside the lifetime of oneWrite, so the coins join the unlocks in the same write.
    if (PlayerController* hero = player.Get()) hero->SaveCoinsToDatabase();
    ShowShopAfterTime(crossScene != nullptr && crossScene->isLastLevel ? 4.5f : 3.5f);
}

// Takes the level index from the cross-scene state. Two separate limits apply: levelCount decides
// whether the game is won, while the size of the level catalogue decides whether there is a next
// level to unlock.
void GameControl::UnlockAfterWin(const CrossScene& crossScene, PlayerDatabase& database) {
    PlayerData& data = database.playerData;
    const int i = crossScene.currentLevelIndex;
    // The first level is open from the start, but a fresh save holds no key for it yet; the
    // coin credit that follows saves it.
    if (i == 0) data.levels.Set(0, true);
    if (i == crossScene.levelCount - 1) {
        data.win = true;
        database.Save();
    }
    const std::size_t catalogued =
        crossScene.levelConfig == nullptr ? 0 : crossScene.levelConfig->levels.size();
    // With 10 levels catalogued, winning index 8 unlocks index 9, and winning index 9 unlocks
    // nothing. A missing catalogue counts as 0 levels.
    if (static_cast<std::size_t>(i) + 1 < catalogued) {
        data.levels.Set(i + 1, true);
        database.Save();
    }
}

void GameControl::ShowShopAfterTime(float time) {
    CallLater("ShowShopUI", time);
}

// Reached by the delayed call and also directly from ShowRevivalUI. The closing scene needs both a
// win and the last level; a loss on the last level still opens the shop.
void GameControl::ShowShopUI() {
    RecordEnd("ShowShopUI");
    const CrossScene* crossScene = CrossScene::Instance();
    if (gameWin && crossScene != nullptr && crossScene->isLastLevel) {
        GetWorld().LoadNow("CutScene");
        return;
    }
    if (BattleUi* ui = Ui()) ui->ShowShop();
}

// Asks again whether a revival is possible, because time has passed since LoseTheGame scheduled
// this. When it falls back, only "ShowShopUI" is recorded, as no offer was shown.
void GameControl::ShowRevivalUI() {
    BattleUi* ui = Ui();
    // The balance may have gone down since the loss (the pause shop), or the connection with it;
    // an advertisement closed early brings the offer back only while it still offers something.
    if (ui == nullptr || !ui->OffersRevival()) {
        ShowShopUI();
        return;
    }
    RecordEnd("ShowRevivalUI");
    ui->ShowRevival();
}

// Resuming sets the time scale to 1 whatever it was before. Effects cut off by the pause are not
// restarted, since PlayMusic touches the music player alone.
void GameControl::GamePause(bool pause) {
    if (pause) {
        GetWorld().SetTimeScale(0.0f);
        StopMusicSFX();
        return;
    }
    GetWorld().SetTimeScale(1.0f);
    PlayMusic();
}

// ---------------------------------------------------------------- the hero's side

void GameControl::ShowLives(int lives) {
    if (BattleUi* ui = Ui()) ui->UpdateLives(lives);
}

void GameControl::ShowCoins(int coins) {
    if (BattleUi* ui = Ui()) ui->UpdateCoins(coins);
}

// lossDeclared_ is cleared before the end check, so a later death can be declared a loss again.
// The check also reads the hero's dead flag: if it were still set here, the battle would be lost
// once more instead of won.
void GameControl::HeroRevived() {
    RecordEnd("Revival");
    lossDeclared_ = false;
    PlayMusic();
    // The last enemies may have fallen while the hero was down; nothing else would end it now.
    if (!isGenerating) EndIfAllEnemiesDead();
}

// ---------------------------------------------------------------- sound

void GameControl::PlaySFX(const std::shared_ptr<const engine::SoundClip>& clip, float volume) {
    // A cue with no clip set, or a hero that is gone, is silently dropped, so callers need no
    // checks of their own.
    if (engine::SoundPlayer* sfx = audioSFX.Get(); sfx != nullptr && clip) sfx->PlayOneShot(clip, volume);
}

// One cue per line reads as the table it is.
// clang-format off
void GameControl::PlayHammerWhoosh(float volume) { PlaySFX(sfxHammerWhoosh, volume); }
void GameControl::PlayHammerThrowSFX(float volume) { PlaySFX(sfxThrowHammer, volume); }
void GameControl::PlayHammerHitBody(float volume) { PlaySFX(sfxHitBody, volume); }
void GameControl::PlayHitGroundSFX(float volume) { PlaySFX(sfxHitGround, volume); }
void GameControl::PlayLightningFallSFX(float volume) { PlaySFX(sfxLightningFall, volume); }
void GameControl::PlayLightningChainSFX(float volume) { PlaySFX(sfxLightningChain, volume); }
void GameControl::PlayEnemyWeaponHitSFX(float volume) { PlaySFX(sfxEnemyWeaponHit, volume); }
void GameControl::PlayArrowHitSFX(float volume) { PlaySFX(sfxArrowHit, volume); }
void GameControl::PlayArrowHitGroundSFX(float volume) { PlaySFX(sfxArrowHitGround, volume); }
// clang-format on

void GameControl::PlayCatchHammerSFX(float volume) {
    if (!playCatchHammerSFX) return;
    PlaySFX(sfxCatchHammer, volume);
    playCatchHammerSFX = false;
    // Reopens the gate by name. A catch 0.1 s after the last one is silent, and a dropped cue does
    // not extend the wait.
    CallLater("CanPlayCatchHammerSFXAgain", 0.15f);
}

void GameControl::PlayMissileHitSFX(float volume) {
    if (!playMissileSFX) return;
    PlaySFX(sfxMissileExplosion, volume);
    playMissileSFX = false;
    // Works like the catch gate, but the longer wait lets one explosion stand for a whole salvo.
    CallLater("CanPlayMissileSFX", 3.5f);
}

void GameControl::PlayMusic() {
    if (engine::SoundPlayer* music = audioMusic.Get()) music->Play();
}

// Music is paused, so PlayMusic can take it up again, while effects are stopped outright.
void GameControl::StopMusicSFX() {
    if (engine::SoundPlayer* music = audioMusic.Get()) music->Pause();
    if (engine::SoundPlayer* sfx = audioSFX.Get()) sfx->Stop();
}

// Silence comes first: the jingle plays on the same effects player that StopMusicSFX stops, so the
// reverse order would cut it off.
void GameControl::PlayWinMusic() {
    StopMusicSFX();
    PlaySFX(sfxWin, 0.5f);
}

void GameControl::PlayLoseMusic() {
    StopMusicSFX();
    PlaySFX(sfxLose, 0.5f);
}

}  // namespace game
