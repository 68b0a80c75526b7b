#pragma once

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and keeps time: voices run on the real-time clock it is given (so a paused
// game's sounds still end) and finish after their clip's length, and every player call is kept
// in a log. Headless runs, tests and machines without a sound device use it.
class RecordingBackend : public AudioBackend {
public:
    void SetClock(double gameTime, double realTime) override;
    VoiceId Start(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Record(const SoundEvent& event) override { log_.push_back(event); }

    const std::vector<SoundEvent>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Voices active now, and their volumes (for tests: what is sounding).
    std::size_t ActiveVoiceCount() const;
    float Volume(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        float volume;
        bool loop;
        double played;    // seconds played before the current run
        double runStart;  // real time the current run began; < 0 while paused
    };
    double Played(const Voice& voice) const;

    double realTime_ = 0.0;
    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<SoundEvent> log_;
};

}  // namespace engine
