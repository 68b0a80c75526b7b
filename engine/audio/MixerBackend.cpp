#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/audio/SoundClip.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kDeviceRate = 44100;
std::uint64_t gGeneration = 0;
std::atomic<bool> gMuted{false};  // read on SDL's audio thread

// After the mixer has mixed a buffer: silence while muted, the voices playing on unheard.
void SilenceWhenMuted(void*, Uint8* stream, int length) {
    if (gMuted.load(std::memory_order_relaxed)) std::memset(stream, 0, static_cast<std::size_t>(length));
}

// The mixer's chunk of a clip for one opening of the device. The device plays mono 16 bits, as
// clips are kept, so a clip at the device's rate plays from its own samples; only a clip at
// another rate gets a resampled copy.
struct ChunkCache : SoundClip::Cache {
    std::uint64_t generation = 0;
    std::vector<Sint16> resampled;
    Mix_Chunk chunk{};
};

Mix_Chunk* ChunkFor(const SoundClip& clip, int rate, std::uint64_t generation) {
    auto* cache = dynamic_cast<ChunkCache*>(clip.BackendCache());
    if (cache != nullptr && cache->generation == generation) return &cache->chunk;
    auto made = std::make_unique<ChunkCache>();
    made->generation = generation;
    const std::vector<std::int16_t>& samples = clip.Samples();
    const Sint16* pcm = samples.data();
    std::size_t frames = samples.size();
    if (clip.SampleRate() != rate) {
        // Linear resampling; the game's clips are made at the device's usual rate anyway.
        const double step = static_cast<double>(clip.SampleRate()) / rate;
        frames = std::max<std::size_t>(
            static_cast<std::size_t>(std::floor(static_cast<double>(samples.size()) / step)), 1);
        made->resampled.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double at = static_cast<double>(i) * step;
            const auto j = std::min(static_cast<std::size_t>(at), samples.size() - 1);
            const double f = at - static_cast<double>(j);
            const double a = samples[j], b = samples[std::min(j + 1, samples.size() - 1)];
            made->resampled[i] = static_cast<Sint16>(std::lround(a + (b - a) * f));
        }
        pcm = made->resampled.data();
    }
    made->chunk.allocated = 0;
    made->chunk.abuf = const_cast<Uint8*>(reinterpret_cast<const Uint8*>(pcm));  // only ever read
    made->chunk.alen = static_cast<Uint32>(frames * sizeof(Sint16));
    made->chunk.volume = MIX_MAX_VOLUME;
    Mix_Chunk* chunk = &made->chunk;
    clip.SetBackendCache(std::move(made));
    return chunk;
}

// Maps 0..1 to the mixer's integer scale, clamping first: 0.5 gives 64 of 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerBackend::MixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no sound device: ") + SDL_GetError());
    }
    // Mono 16 bits at 44.1 kHz whatever the hardware plays (SDL converts behind the mixer, no
    // changes allowed): the format clips are kept in, so the mixer plays them without a copy.
    // Every clip is mono and nothing pans, so stereo output would only double each sample.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no sound device: " + reason);
    }
    int frequency = kDeviceRate, channels = 1;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 1) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("the sound device gave no 16-bit mono output");
    }
    rate_ = frequency;
    generation_ = ++gGeneration;
    Mix_AllocateChannels(kChannels);
    gMuted.store(false, std::memory_order_relaxed);
    Mix_SetPostMix(SilenceWhenMuted, nullptr);
    channels_.resize(kChannels);
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A voice whose channel was stopped or taken over by a newer one is not found, so a late call with
// its id cannot affect the newer sound.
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
    // A mixer channel keeps the volume of its previous sound, so it is set on every start.
    Mix_Volume(channel, MixVolume(volume));
    const VoiceId id = next_++;
    // Holding the clip here keeps it alive while it plays, even if everyone else drops it.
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
    // Mix_Playing also counts paused channels, as the interface requires.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

double MixerBackend::Position(VoiceId voice) const {
    // SDL_mixer does not tell a channel's position; an estimate from the wall clock will do.
    const int channel = ChannelOf(voice);
    if (channel < 0) return 0.0;
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    const double played = (static_cast<double>(SDL_GetTicks()) - c.startTicks) / 1000.0;
    // Wraps by the clip's length: 6 s after the start of a 2.5 s clip gives 1.0. The lower bound
    // avoids dividing by zero for an empty clip.
    return std::fmod(played, std::max(c.clip->Length(), 1e-6));
}

// The mixer's device is not SDL's legacy one (SDL_PauseAudio would not reach it) and the mixer
// does not tell its id, so the mixed output is silenced instead; each channel's own pause stays
// as it was.
void MixerBackend::SetOutputMuted(bool muted) {
    gMuted.store(muted, std::memory_order_relaxed);
}

}  // namespace engine
