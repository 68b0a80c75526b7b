#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and keeps time: voices run on the real-time clock it is given (so a paused
// game's sounds still end) and finish after their clip's length, and every player call is kept
// in a log. Headless runs, tests and machines without a sound device use it. The log keeps each
// name once (clips, players and operations are few) and a call as 24 bytes in blocks that never
// move, so that a long session's log stays small and no call copies it.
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
    void Record(const SoundEvent& event) override;

    // The calls logged so far, oldest first.
    std::vector<SoundEvent> Log() const;
    std::size_t LogSize() const { return log_.size(); }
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

    // A logged call: its names by their place in names_.
    struct Call {
        double time;
        float volume;
        std::uint32_t op, clip, player;
    };
    std::uint32_t NameIndex(const std::string& name);

    double realTime_ = 0.0;
    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::deque<Call> log_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint32_t> nameIndex_;
};

}  // namespace engine
