#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound in memory: mono 16-bit PCM samples at a sample rate. Immutable once made, so players
// share clips freely. Sixteen bits are what the clip files hold and what the sound device plays,
// so a clip is kept once, at half the size of floats, and the mixer plays the samples in place.
class SoundClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // Samples -1..1, stored as 16 bits (clamped, at the scale Sample() reads them back with).
    // Throws std::invalid_argument for an empty name, a sample rate below 1 or no samples.
    static std::shared_ptr<SoundClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate = kDefaultSampleRate);
    // Reads a WAV file (any format SDL reads; channels are mixed down to mono). Throws
    // std::runtime_error naming the file and what is wrong with it.
    static std::shared_ptr<SoundClip> Load(const std::filesystem::path& file, std::string name);
    // The clip of a WAV file, read the first time anything of it is asked for (its samples, its
    // length), from any thread: a start that names every sound of the game reads none of them, and
    // a scene's preparation reads those it plays ahead (Samples()). A file that cannot be read
    // then plays as Silence(), and standard error says once which file and why.
    static std::shared_ptr<SoundClip> FromFile(std::filesystem::path file, std::string name);
    // A tenth of a second of silence: what plays in place of a clip that could not be read.
    static std::shared_ptr<SoundClip> Silence(std::string name);

    // Clip files are named after their clips: "<name>.wav". Names of letters, digits, '-' and
    // '_' only can be files, so a name never reaches outside its folder.
    static bool IsFileName(std::string_view name);
    static std::string FileName(std::string_view name) { return std::string(name) + ".wav"; }

    const std::string& Name() const { return name_; }
    int SampleRate() const { return Read().sampleRate; }
    // The 16-bit samples; sample i as -1..1 is Sample(i).
    const std::vector<std::int16_t>& Samples() const { return Read().samples; }
    static constexpr float kScale = 32768.0f;  // SDL's scale between 16 bits and -1..1
    float Sample(std::size_t i) const { return static_cast<float>(Samples()[i]) / kScale; }
    std::size_t FrameCount() const { return Samples().size(); }
    double Length() const { return static_cast<double>(FrameCount()) / SampleRate(); }  // seconds
    float Peak() const;                                                                 // largest magnitude
    float Rms() const;  // root mean square, 0 for silence

    // Storage for the playback backend's view of the samples (made at first play).
    struct Cache {
        virtual ~Cache() = default;
    };
    Cache* BackendCache() const { return cache_.get(); }
    void SetBackendCache(std::unique_ptr<Cache> cache) const { cache_ = std::move(cache); }

private:
    struct Key {};

public:
    SoundClip(Key, std::string name, std::vector<std::int16_t> samples, int sampleRate);
    SoundClip(Key, std::string name, std::filesystem::path file);

private:
    struct Pcm {
        std::vector<std::int16_t> samples;
        int sampleRate = kDefaultSampleRate;
    };
    static Pcm ReadWav(const std::filesystem::path& file);
    const Pcm& Read() const;

    std::string name_;
    std::filesystem::path file_;  // empty once read, or for a clip made from samples
    mutable std::once_flag read_;
    mutable Pcm pcm_;
    mutable std::unique_ptr<Cache> cache_;
};

}  // namespace engine
