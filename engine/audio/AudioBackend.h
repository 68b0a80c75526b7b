#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SoundClip;

using VoiceId = std::uint64_t;  // 0: no voice

// One call a sound player made, as the recording backend logs it.
struct SoundEvent {
    double time = 0.0;    // game time of the call, seconds
    std::string op;       // "play", "resume", "pause", "stop" or "oneShot"; "mute" or "unmute" for all
    std::string clip;     // the clip's name ("" when the player had none)
    float volume = 0.0f;  // the volume it plays at, 0..1 (player volume times the one-shot's)
    std::string player;   // name of the player's scene object

    bool operator==(const SoundEvent&) const = default;
};

// Plays voices: one clip each, started, paused, resumed, stopped. The Audio service drives it;
// sound players never see it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The clock of the calls that follow: game time and unscaled real time, seconds.
    virtual void SetClock(double gameTime, double realTime) {}
    // Starts a voice at volume 0..1; 0 when it cannot (out of channels).
    virtual VoiceId Start(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Started, not stopped and not finished; a paused voice is active.
    virtual bool IsActive(VoiceId voice) const = 0;
    // Seconds into the clip the voice has played (wrapped for loops); 0 for no voice.
    virtual double Position(VoiceId voice) const = 0;
    // Silences the whole output, or lets it sound again, leaving every voice as it was.
    virtual void SetOutputMuted(bool muted) {}
    // A player-level call, for backends that log.
    virtual void Record(const SoundEvent& event) {}
};

}  // namespace engine
