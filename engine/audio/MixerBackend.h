#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays voices on the sound device through SDL2_mixer, one mixer channel per voice.
class MixerBackend : public AudioBackend {
public:
    // Opens the device; throws std::runtime_error with SDL's reason when there is none.
    MixerBackend();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    VoiceId Start(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetOutputMuted(bool muted) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

private:
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<const SoundClip> clip;  // kept alive while its channel may play it
        double startTicks = 0.0;
    };
    int ChannelOf(VoiceId voice) const;

    int rate_ = 44100;
    std::uint64_t generation_ = 0;  // tells one opening of the device from the next
    VoiceId next_ = 1;
    std::vector<Channel> channels_;
};

}  // namespace engine
