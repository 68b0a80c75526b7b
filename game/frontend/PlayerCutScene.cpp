/*
 * Plays the hero's closing cut scene as a chain of timed calls and one frame-by-frame sequence.
 * Start schedules two animator triggers; the operations registered for the clips' events then play
 * sounds, spawn lightning copies and launch the hammer. The flight runs in CutStartSpin1, which
 * calls Strike at its end, and Strike schedules GoToNextScene. Most references are looked up
 * through Get() at the moment of use, so a missing effect, sound or text is skipped without
 * stopping the chain.
 */
#include "game/frontend/PlayerCutScene.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {
namespace {

constexpr float kStrikeDistance = 0.25f;  // m from the mark's current position
constexpr float kSpinDegrees = -25.0f;    // about the world's up axis, each frame

void PlayOnce(const engine::Ref<engine::SoundPlayer>& player,
              const std::shared_ptr<const engine::SoundClip>& clip) {
    if (engine::SoundPlayer* source = player.Get()) source->PlayOneShot(clip, 1.0f);
}

}  // namespace

void PlayerCutScene::DeclareFields(engine::FieldBuilder<PlayerCutScene>& f) {
    f.Add("propToSpin", &PlayerCutScene::propToSpin)
        .Add("hand", &PlayerCutScene::hand)
        .Add("characterRoot", &PlayerCutScene::characterRoot)
        .Add("target", &PlayerCutScene::target)
        .Add("flyingTime", &PlayerCutScene::flyingTime, engine::kSeconds)
        .Add("psLightning", &PlayerCutScene::psLightning)
        .Add("audioSource", &PlayerCutScene::audioSource)
        .Add("sfxLightning", &PlayerCutScene::sfxLightning)
        .Add("sfxSpin", &PlayerCutScene::sfxSpin)
        .Add("sfxHit", &PlayerCutScene::sfxHit)
        .Add("nextScene", &PlayerCutScene::nextScene)
        .Add("defaultLightning", &PlayerCutScene::defaultLightning)
        .Add("distanceFromPlayer", &PlayerCutScene::distanceFromPlayer)
        .Add("psLightningDefault", &PlayerCutScene::psLightningDefault)
        .Add("timeDestroy", &PlayerCutScene::timeDestroy, engine::kSeconds)
        .Add("psLightningRoot", &PlayerCutScene::psLightningRoot)
        .Add("target_0", &PlayerCutScene::target_0)
        .Add("loadingImg", &PlayerCutScene::loadingImg)
        .Add("txtLoading", &PlayerCutScene::txtLoading);
}

// CallLater passes four of these names as plain strings (PlaySkill1, PlaySkill2, StopPlaying,
// GoToNextScene), so a rename here must be made at those calls too.
void PlayerCutScene::DeclareOperations(engine::OperationList::Builder<PlayerCutScene>& ops) {
    ops.Add("PlaySkill1", &PlayerCutScene::PlaySkill1)
        .Add("PlaySkill2", &PlayerCutScene::PlaySkill2)
        .Add("ShowLightning", &PlayerCutScene::ShowLightning)
        .Add("StopPlaying", &PlayerCutScene::StopPlaying)
        .Add("CutLightnings", &PlayerCutScene::CutLightnings)
        .Add("CutSpinHammer", &PlayerCutScene::CutSpinHammer)
        .Add("GoToNextScene", &PlayerCutScene::GoToNextScene);
}

// Both delays count from the same moment, so "Throw" comes 2 s after "Lightning". The animator is
// fetched first because both skills use it.
void PlayerCutScene::Start() {
    anim = Owner().GetComponent<engine::Animator>();
    CallLater("PlaySkill1", 1.0f);
    CallLater("PlaySkill2", 3.0f);
}

void PlayerCutScene::PlaySkill1() {
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Lightning");
}

void PlayerCutScene::PlaySkill2() {
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Throw");
    if (engine::UiText* text = txtLoading.Get()) text->Owner().SetActive(true);
}

// The effect is cut off by StopPlaying 0.25 s later, while the one-shot sound is left to play on.
void PlayerCutScene::ShowLightning() {
    PlayOnce(audioSource, sfxLightning);
    if (engine::ParticleSystem* effect = psLightning.Get()) effect->Play();
    CallLater("StopPlaying", 0.25f);
}

void PlayerCutScene::StopPlaying() {
    if (engine::ParticleSystem* effect = psLightning.Get()) effect->Stop();
}

// Spawns the root effect at target_0 and a ring of bolts around the hero. Each part has its own
// guard, so one missing template does not cost the other, and each copy is handed to Destroy with
// the delay timeDestroy so that none piles up.
void PlayerCutScene::CutLightnings() {
    engine::World& world = GetWorld();
    const engine::Transform& model = GetTransform();
    if (const engine::SceneObject* root = psLightningRoot.Get();
        root != nullptr && target_0.Get() != nullptr) {
        world.Destroy(world.Instantiate(*root, target_0->Position(), model.Rotation()), timeDestroy);
    }
    // The test for at least one bolt also keeps the division below from dividing by zero.
    if (const engine::SceneObject* bolt = psLightningDefault.Get();
        bolt != nullptr && defaultLightning >= 1) {
        // Whole degrees, as the ring has always been laid out: 7 bolts stand 51 degrees apart.
        const int step = 360 / defaultLightning;
        // With 5 bolts the step is 72, so they face 0, 72, 144, 216 and 288 degrees from the
        // hero's own yaw. Each is made at the hero's position, turned, and then moved out along
        // its own forward direction.
        for (int i = 0; i < defaultLightning; ++i) {
            const float yaw = static_cast<float>(step * i) + model.LocalEulerAngles().y;
            engine::SceneObject& copy =
                world.Instantiate(*bolt, model.Position(), engine::Euler(0.0f, yaw, 0.0f));
            copy.GetTransform().Translate(copy.GetTransform().Forward() * distanceFromPlayer);
            world.Destroy(copy, timeDestroy);
        }
    }
    PlayOnce(audioSource, sfxLightning);
}

void PlayerCutScene::CutSpinHammer() {
    StartSequence(CutStartSpin1());
}

// Moves the hammer once per frame until it strikes. propToSpin and target must be set and
// flyingTime must be above 0, since they are used here without a check.
engine::Sequence PlayerCutScene::CutStartSpin1() {
    PlayOnce(audioSource, sfxSpin);
    engine::Transform& hammer = *propToSpin;
    hammer.SetParent(characterRoot.Get(), true);
    startPosition = hammer.Position();
    // Read after the reparenting, so this rotation is relative to characterRoot.
    startRotation = hammer.LocalRotation();
    endPosition = target->Position();
    float i = 0.0f;
    const float rate = 1.0f / flyingTime;
    const engine::Quat spin = glm::angleAxis(glm::radians(kSpinDegrees), engine::kVecUp);
    while (true) {
        i += rate * GetWorld().GetTime().deltaTime;
        // With flyingTime 1.5 and frames of 0.015 s, i grows by 0.01: the first frame covers 1% of
        // the way left, the second 2%, and so on, which makes the flight speed up. The cap at 1
        // keeps a long frame from carrying the hammer past endPosition.
        hammer.SetPosition(hammer.Position() + (endPosition - hammer.Position()) * std::min(i, 1.0f));
        // Multiplying from the left turns the hammer about the world's axis rather than its own.
        hammer.SetRotation(spin * hammer.Rotation());
        // The mark is looked up again each frame because it may vanish in flight; the time limit
        // then still ends the loop.
        const engine::Transform* mark = target.Get();
        if ((mark != nullptr && glm::distance(hammer.Position(), mark->Position()) < kStrikeDistance) ||
            i >= 1.0f) {
            // Setting i to 1 after an early hit makes the check below the wait end the sequence,
            // so Strike runs once per flight.
            i = 1.0f;
            Strike();
        }
        co_await engine::NextFrame{};
        if (i >= 1.0f) co_return;
    }
}

void PlayerCutScene::Strike() {
    PlayOnce(audioSource, sfxHit);
    CallLater("GoToNextScene", 0.15f);
}

void PlayerCutScene::GoToNextScene() {
    nextScene->Owner().SetActive(true);
}

}  // namespace game
