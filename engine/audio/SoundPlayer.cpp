/*
 * Starts, holds and ends the sounds of one scene object. Play() and PlayOneShot() get voices from
 * the Audio service and keep their ids in voices_; the other calls steer or query those ids,
 * mostly through the service's backend. Without a current world there is no backend, so playback
 * calls do nothing and queries report nothing sounding. Play, pause, stop and one-shot calls also
 * leave an event with the backend through Log().
 */
#include "engine/audio/SoundPlayer.h"

#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

SoundPlayer::~SoundPlayer() = default;

Audio* SoundPlayer::Service() const {
    if (!World::HasCurrent()) return nullptr;
    return &GetWorld().GetService<Audio>();
}

AudioBackend* SoundPlayer::Backend() const {
    Audio* audio = Service();
    return audio != nullptr ? &audio->Backend() : nullptr;
}

namespace {
SoundCategory CategoryOf(bool music) {
    return music ? SoundCategory::Music : SoundCategory::Effects;
}
}  // namespace

// For queries and OnDisable(), which must not bring an Audio service into being just to find
// nothing sounding.
AudioBackend* SoundPlayer::ExistingBackend() const {
    if (!World::HasCurrent()) return nullptr;
    Audio* audio = GetWorld().FindService<Audio>();
    return audio != nullptr ? &audio->Backend() : nullptr;
}

void SoundPlayer::Log(const char* op, const SoundClip* logged, float at) const {
    AudioBackend* backend = Backend();
    if (backend == nullptr) return;
    SoundEvent event;
    event.time = GetWorld().GetTime().gameTime;
    event.op = op;
    event.clip = logged != nullptr ? logged->Name() : std::string();
    event.volume = at;
    event.player = Owner().Name();
    backend->Record(event);
}

void SoundPlayer::Play() {
    AudioBackend* backend = Backend();
    if (backend == nullptr) return;
    // Resuming continues the voices already held, so a clip assigned during the pause is not heard
    // until a later Play().
    if (voices_->paused) {
        voices_->paused = false;
        backend->Resume(voices_->clip);
        for (VoiceId shot : voices_->oneShots) backend->Resume(shot);
        Log("resume", clip.get(), volume);
        return;
    }
    // The id is about to be overwritten, after which the old voice could no longer be stopped from
    // here. One-shots play on.
    if (voices_->clip != 0) backend->Stop(voices_->clip);
    float at = volume * Service()->Gain(CategoryOf(music));
    voices_->clip = clip ? Service()->StartVoice(clip, volume, loop, CategoryOf(music), at) : 0;
    Log("play", clip.get(), at);
}

void SoundPlayer::Pause() {
    AudioBackend* backend = Backend();
    if (backend == nullptr) return;
    Log("pause", clip.get(), volume);
    if (voices_->paused) return;
    // With nothing sounding the player must not become paused: the next Play() would then resume
    // finished voices instead of starting the clip.
    const bool sounding = backend->IsActive(voices_->clip) || OneShotCount() > 0;
    if (!sounding) return;
    voices_->paused = true;
    backend->Pause(voices_->clip);
    for (VoiceId shot : voices_->oneShots) backend->Pause(shot);
}

void SoundPlayer::Stop() {
    AudioBackend* backend = Backend();
    if (backend == nullptr) return;
    Log("stop", clip.get(), volume);
    if (voices_->clip != 0) backend->Stop(voices_->clip);
    for (VoiceId shot : voices_->oneShots) backend->Stop(shot);
    voices_->clip = 0;
    voices_->oneShots.clear();
    voices_->paused = false;
}

void SoundPlayer::PlayOneShot(const std::shared_ptr<const SoundClip>& oneShot, float volumeScale) {
    if (!oneShot) throw std::invalid_argument("SoundPlayer::PlayOneShot on " + Owner().Name() + ": no clip");
    AudioBackend* backend = Backend();
    if (backend == nullptr) return;
    const SoundCategory category = CategoryOf(music);
    // Logged before the voice is requested, so the event is there even if none starts. A volume of
    // 0.5, a scale of 0.5 and a gain of 0.8 log 0.2.
    Log("oneShot", oneShot.get(), volume * volumeScale * Service()->Gain(category));
    // Finished one-shots leave the list here; without this it would grow with each shot until
    // Stop() or OnDisable().
    std::erase_if(voices_->oneShots, [backend](VoiceId shot) { return !backend->IsActive(shot); });
    float at = 0.0f;
    if (const VoiceId shot = Service()->StartVoice(oneShot, volume * volumeScale, false, category, at);
        shot != 0) {
        voices_->oneShots.push_back(shot);
        // A paused player holds its one-shots too.
        if (voices_->paused) backend->Pause(shot);
    }
}

void SoundPlayer::SetVolume(float value) {
    volume = value;
    // Adjusts the clip's own voice; one-shots already started are not touched, and later ones use
    // the new volume.
    if (Audio* audio = Service(); audio != nullptr && voices_->clip != 0)
        audio->SetVoiceVolume(voices_->clip, volume, CategoryOf(music));
}

bool SoundPlayer::IsPlaying() const {
    const AudioBackend* backend = ExistingBackend();
    // A finished clip keeps its id in voices_, so a nonzero id alone does not mean it sounds.
    return backend != nullptr && !voices_->paused && backend->IsActive(voices_->clip);
}

double SoundPlayer::Time() const {
    const AudioBackend* backend = ExistingBackend();
    return backend != nullptr ? backend->Position(voices_->clip) : 0.0;
}

std::size_t SoundPlayer::OneShotCount() const {
    const AudioBackend* backend = ExistingBackend();
    if (backend == nullptr) return 0;
    std::size_t count = 0;
    // The list may still hold finished shots, so its size would count too many.
    for (VoiceId shot : voices_->oneShots) count += backend->IsActive(shot) ? 1 : 0;
    return count;
}

void SoundPlayer::DeclareFields(FieldBuilder<SoundPlayer>& fields) {
    fields.Add("clip", &SoundPlayer::clip)
        .Add("loop", &SoundPlayer::loop)
        .Add("playOnAwake", &SoundPlayer::playOnAwake)
        .Add("volume", &SoundPlayer::volume)
        .Add("music", &SoundPlayer::music);
}

void SoundPlayer::OnEnable() {
    // Runs at each enabling, not just the first: OnDisable() clears the paused state, so switching
    // the player off and on starts the clip from its beginning. Without a clip, Play() would still
    // log an event.
    if (playOnAwake && clip) Play();
}

void SoundPlayer::OnDisable() {
    // Silence without a log line: nobody called Stop.
    AudioBackend* backend = ExistingBackend();
    if (backend == nullptr) return;
    if (voices_->clip != 0) backend->Stop(voices_->clip);
    for (VoiceId shot : voices_->oneShots) backend->Stop(shot);
    voices_->clip = 0;
    voices_->oneShots.clear();
    voices_->paused = false;
}

}  // namespace engine
