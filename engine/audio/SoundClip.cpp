/*
 * Turns float samples or a WAV file into a clip of mono 16-bit samples and measures them. The
 * factories check their arguments, then use one of two constructors: one takes finished samples,
 * the other just keeps the path. Samples() and the queries built on it go through Read(), which
 * for a path-made clip runs ReadWav() once under read_. Load() calls ReadWav() up front, so its
 * errors reach the caller.
 */
#include "engine/audio/SoundClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace engine {

SoundClip::SoundClip(Key, std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), pcm_{std::move(samples), sampleRate} {
    // Spends the flag at once; otherwise the first Read() would try to load the empty file_ and
    // replace these samples.
    std::call_once(read_, [] {});
}

SoundClip::SoundClip(Key, std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

std::shared_ptr<SoundClip> SoundClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate) {
    if (name.empty()) throw std::invalid_argument("SoundClip: a clip needs a name");
    if (sampleRate < 1)
        throw std::invalid_argument("SoundClip \"" + name + "\": sample rate " + std::to_string(sampleRate));
    if (samples.empty()) throw std::invalid_argument("SoundClip \"" + name + "\": no samples");
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // 1.0 scales to 32768, one more than 16 bits hold, so it is clamped to 32767; 0.5 gives
        // 16384 and -1.0 gives -32768.
        return static_cast<std::int16_t>(std::clamp(std::lround(s * kScale), -32768L, 32767L));
    });
    return std::make_shared<SoundClip>(Key{}, std::move(name), std::move(pcm), sampleRate);
}

std::shared_ptr<SoundClip> SoundClip::Load(const std::filesystem::path& file, std::string name) {
    if (name.empty()) throw std::invalid_argument("SoundClip: a clip needs a name");
    Pcm pcm = ReadWav(file);
    return std::make_shared<SoundClip>(Key{}, std::move(name), std::move(pcm.samples), pcm.sampleRate);
}

std::shared_ptr<SoundClip> SoundClip::FromFile(std::filesystem::path file, std::string name) {
    if (name.empty()) throw std::invalid_argument("SoundClip: a clip needs a name");
    return std::make_shared<SoundClip>(Key{}, std::move(name), std::move(file));
}

const SoundClip::Pcm& SoundClip::Read() const {
    // Threads that arrive during the first read wait here until pcm_ is filled. An exception other
    // than std::runtime_error escapes and leaves the flag unspent, so the next call reads again.
    std::call_once(read_, [this] {
        try {
            pcm_ = ReadWav(file_);
        } catch (const std::runtime_error& fault) {
            // A broken file must not stop the game: it plays on without that sound, as without a device.
            std::cerr << "kelm: " << fault.what() << "; the clip plays silent\n";
            pcm_ = Pcm{std::vector<std::int16_t>(kDefaultSampleRate / 10, 0), kDefaultSampleRate};
        }
    });
    return pcm_;
}

SoundClip::Pcm SoundClip::ReadWav(const std::filesystem::path& file) {
    const std::string where = file.string();
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(where.c_str(), &spec, &bytes, &length) == nullptr)
        throw std::runtime_error(where + ": " + SDL_GetError());
    // Owns SDL's buffer from here on, so the throws below free it too.
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(bytes, SDL_FreeWAV);
    if (length == 0) throw std::runtime_error(where + ": no samples");
    if (spec.freq < 1) throw std::runtime_error(where + ": sample rate " + std::to_string(spec.freq));
    // SDL converts the samples to mono 16 bits at the file's own rate, in place in the buffer
    // the clip keeps, so they are not copied again (a mono 16-bit file, as the game's are, is
    // copied as it stands).
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0) {
        throw std::runtime_error(where + ": " + SDL_GetError());
    }
    using Sample16 = std::int16_t;
    // The data may grow by len_mult while it is converted, so that room must exist beforehand. The
    // size rounds up to whole samples: 1001 bytes with a factor of 1 need 501.
    const std::size_t room = static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult);
    std::vector<Sample16> samples((room + sizeof(Sample16) - 1) / sizeof(Sample16));
    std::memcpy(samples.data(), bytes, length);
    cvt.buf = reinterpret_cast<Uint8*>(samples.data());
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) throw std::runtime_error(where + ": " + SDL_GetError());
    // len_cvt is in bytes; the division drops an odd last byte, so a one-byte result becomes empty
    // and is refused below.
    samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(Sample16));
    samples.shrink_to_fit();
    if (samples.empty()) throw std::runtime_error(where + ": no samples");
    return {std::move(samples), spec.freq};
}

std::shared_ptr<SoundClip> SoundClip::Silence(std::string name) {
    return FromSamples(std::move(name), std::vector<float>(kDefaultSampleRate / 10, 0.0f));
}

bool SoundClip::IsFileName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

float SoundClip::Peak() const {
    int peak = 0;
    // As an int, -32768 has the magnitude 32768, which 16 bits cannot hold; such a clip peaks at
    // exactly 1.
    for (const std::int16_t s : Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / kScale;
}

float SoundClip::Rms() const {
    double sum = 0.0;
    // Two squares of -32768 would already overflow an int, hence the double. Samples 16384 and
    // -16384 give a root mean square of 16384, returned as 0.5.
    for (const std::int16_t s : Samples()) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(FrameCount())) / kScale);
}

}  // namespace engine
