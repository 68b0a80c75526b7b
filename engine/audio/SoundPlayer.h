#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"

namespace engine {

template <class T>
class FieldBuilder;
class SoundClip;
class Audio;

// A sound source on a scene object: its own clip (music, a loop) and any number of one-shots
// on top. Sound plays in real time, whatever the game's time scale; pausing is explicit.
class SoundPlayer : public ComponentOf<SoundPlayer> {
public:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer& other) = default;
    ~SoundPlayer() override;

    std::shared_ptr<const SoundClip> clip;  // the player's own clip; null: one-shots only
    bool loop = false;
    bool playOnAwake = true;  // plays the clip when the player is enabled (on scene load)
    float volume = 1.0f;      // 0..1; also scales the one-shots
    bool music = false;       // under the music's gain rather than the effects' (Audio::SetGain)

    // Plays the clip from the start; resumes it (and the paused one-shots) when paused.
    void Play();
    // Holds the clip and the one-shots where they are; Play resumes them.
    void Pause();
    // Ends the clip and cuts every one-shot still sounding.
    void Stop();
    // Plays clip once at volume * volumeScale, overlapping whatever else sounds. A null clip
    // throws std::invalid_argument.
    void PlayOneShot(const std::shared_ptr<const SoundClip>& oneShot, float volumeScale = 1.0f);
    // Sets volume and applies it to what is sounding.
    void SetVolume(float value);

    // The player's own clip is sounding (not paused, not finished).
    bool IsPlaying() const;
    bool IsPaused() const { return voices_->paused; }
    // Seconds into the player's own clip.
    double Time() const;
    // One-shots still sounding.
    std::size_t OneShotCount() const;

    static void DeclareFields(FieldBuilder<SoundPlayer>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Log(const char* op, const SoundClip* logged, float at) const;
    AudioBackend* Backend() const;          // makes the Audio service if need be
    Audio* Service() const;                 // the same, the service itself
    AudioBackend* ExistingBackend() const;  // null while no Audio service exists

    // What this player has sounding; a copy plays nothing yet, the voices are the original's.
    struct Voices {
        VoiceId clip = 0;  // 0: none
        std::vector<VoiceId> oneShots;
        bool paused = false;
    };
    InstanceOnly<Voices> voices_;
};

}  // namespace engine
