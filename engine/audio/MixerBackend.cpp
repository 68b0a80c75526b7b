#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/audio/SoundClip.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
std::uint64_t gGeneration = 0;

// The clip converted to the device's format (16-bit stereo at its rate), for one opening of
// the device.
struct ChunkCache : SoundClip::Cache {
    std::uint64_t generation = 0;
    std::vector<Sint16> pcm;
    Mix_Chunk chunk{};
};

Mix_Chunk* ChunkFor(const SoundClip& clip, int rate, std::uint64_t generation) {
    auto* cache = dynamic_cast<ChunkCache*>(clip.BackendCache());
    if (cache != nullptr && cache->generation == generation) return &cache->chunk;
    auto made = std::make_unique<ChunkCache>();
    made->generation = generation;
    const auto& samples = clip.Samples();
    const double step = static_cast<double>(clip.SampleRate()) / rate;
    const auto frames = static_cast<std::size_t>(std::floor(static_cast<double>(samples.size()) / step));
    made->pcm.resize(std::max<std::size_t>(frames, 1) * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Linear resampling; the game's clips are made at the device's usual rate anyway.
        const double at = static_cast<double>(i) * step;
        const auto j = static_cast<std::size_t>(at);
        const float f = static_cast<float>(at - static_cast<double>(j));
        const float a = samples[j], b = samples[std::min(j + 1, samples.size() - 1)];
        const float value = std::clamp(a + (b - a) * f, -1.0f, 1.0f);
        made->pcm[i * 2] = made->pcm[i * 2 + 1] = static_cast<Sint16>(std::lround(value * 32767.0f));
    }
    made->chunk.allocated = 0;
    made->chunk.abuf = reinterpret_cast<Uint8*>(made->pcm.data());
    made->chunk.alen = static_cast<Uint32>(made->pcm.size() * sizeof(Sint16));
    made->chunk.volume = MIX_MAX_VOLUME;
    Mix_Chunk* chunk = &made->chunk;
    clip.SetBackendCache(std::move(made));
    return chunk;
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerBackend::MixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no sound device: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no sound device: " + reason);
    }
    int frequency = 44100, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 2) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("the sound device gave no 16-bit stereo output");
    }
    rate_ = frequency;
    generation_ = ++gGeneration;
    Mix_AllocateChannels(kChannels);
    channels_.resize(kChannels);
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].voice == voice) return static_cast<int>(i);
    }
    return -1;
}

VoiceId MixerBackend::Start(const std::shared_ptr<const SoundClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(*clip, rate_, generation_);
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return 0;  // every channel busy
    Mix_Volume(channel, MixVolume(volume));
    const VoiceId id = next_++;
    channels_[static_cast<std::size_t>(channel)] = Channel{id, clip, static_cast<double>(SDL_GetTicks())};
    return id;
}

void MixerBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<std::size_t>(channel)] = Channel{};
}

void MixerBackend::Pause(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void MixerBackend::Resume(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void MixerBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerBackend::IsActive(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

double MixerBackend::Position(VoiceId voice) const {
    // SDL_mixer does not tell a channel's position; an estimate from the wall clock will do.
    const int channel = ChannelOf(voice);
    if (channel < 0) return 0.0;
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    const double played = (static_cast<double>(SDL_GetTicks()) - c.startTicks) / 1000.0;
    return std::fmod(played, std::max(c.clip->Length(), 1e-6));
}

// The mixer opened SDL's one legacy device: pausing it stops the whole output, music included,
// and keeps each channel's own pause as it was.
void MixerBackend::SetOutputMuted(bool muted) {
    SDL_PauseAudio(muted ? 1 : 0);
}

}  // namespace engine
