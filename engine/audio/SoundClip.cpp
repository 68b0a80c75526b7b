#include "engine/audio/SoundClip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

SoundClip::SoundClip(Key, std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

std::shared_ptr<SoundClip> SoundClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    if (name.empty()) throw std::invalid_argument("SoundClip: a clip needs a name");
    if (sampleRate < 1) throw std::invalid_argument("SoundClip \"" + name + "\": sample rate " + std::to_string(sampleRate));
    if (samples.empty()) throw std::invalid_argument("SoundClip \"" + name + "\": no samples");
    return std::make_shared<SoundClip>(Key{}, std::move(name), std::move(samples), sampleRate);
}

float SoundClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

float SoundClip::Rms() const {
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace engine
