/*
 * Renders tones sample by sample and sums them into mono float buffers. Add does the work: one or
 * two oscillators, low-pass, high-pass, then envelope and tremolo; AddNotes turns each note into a
 * tone and hands it to Add. The noise state carries over from one Add to the next, so the order of
 * calls affects noisy sounds. Normalize belongs after the last Add, since scaling a partial mix
 * would upset the balance with what follows.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// A two-pole filter (the usual audio cookbook forms), coefficients updated as the cutoff moves.
class Biquad {
public:
    void LowPass(float cutoff, float q, float rate) { Set(cutoff, q, rate, true); }
    void HighPass(float cutoff, float q, float rate) { Set(cutoff, q, rate, false); }
    float Process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Set(float cutoff, float q, float rate, bool low) {
        // Keeps w below pi, that is the cutoff below half the sample rate: past it sin(w) turns
        // negative and the filter unstable. At 44100 Hz the limit is 19845 Hz.
        cutoff = std::clamp(cutoff, 10.0f, rate * 0.45f);
        const float w = kTwoPi * cutoff / rate;
        const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
        const float c = std::cos(w);
        const float a0 = 1.0f + alpha;
        if (low) {
            b0_ = (1.0f - c) * 0.5f / a0;
            b1_ = (1.0f - c) / a0;
        } else {
            b0_ = (1.0f + c) * 0.5f / a0;
            b1_ = -(1.0f + c) / a0;
        }
        b2_ = b0_;
        a1_ = -2.0f * c / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    // These defaults pass the input through unchanged until the first Set.
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    // The last two inputs and outputs. Set leaves them alone, so a moving cutoff carries on from
    // the current signal instead of restarting.
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The phase counts cycles from 0 up to 1, and the waves span -1 to 1. Noise ignores the phase and
// returns the value drawn by the caller, which owns the generator.
float Oscillator(Wave wave, float phase, float noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Noise:
            return noise;
    }
    return 0.0f;
}

}  // namespace

float Envelope::At(float t, float length) const {
    if (t < 0.0f) return 0.0f;
    auto held = [this](float time) {
        if (time < attack) return attack > 0.0f ? time / attack : 1.0f;
        time -= attack;
        if (time < decay) return 1.0f + (sustain - 1.0f) * (decay > 0.0f ? time / decay : 1.0f);
        return sustain;
    };
    if (t <= length) return held(t);
    if (release <= 0.0f) return 0.0f;
    const float after = t - length;
    // The fade starts from the level reached at length, not from sustain, so a note cut short does
    // not jump: with an attack of 0.1, one held for 0.05 seconds fades from 0.5.
    return after >= release ? 0.0f : held(length) * (1.0f - after / release);
}

// The multiplier is odd, so different seeds give different states, and neighbouring seeds land far
// apart.
Synth::Synth(int sampleRate, std::uint32_t seed)
    : rate_(std::max(sampleRate, 1)), noise_(seed * 2654435761u + 1u) {}

std::vector<float> Synth::Buffer(float seconds) const {
    return std::vector<float>(
        static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(rate_))), 0.0f);
}

float Synth::Noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    // The low 24 bits, which a float holds exactly, are scaled to 0 up to 2 and shifted to -1 up
    // to just below 1.
    return static_cast<float>(noise_ & 0xffffffu) / static_cast<float>(0x800000) - 1.0f;
}

float Synth::KeyToHz(float key) {
    // Twelve keys make an octave: key 81 gives 440 * 2 = 880 Hz.
    return 440.0f * std::pow(2.0f, (key - 69.0f) / 12.0f);
}

void Synth::Add(std::vector<float>& out, float start, const Tone& tone, bool wrap) {
    const float rate = static_cast<float>(rate_);
    const float total = std::max(tone.length, 0.0f) + std::max(tone.envelope.release, 0.0f);
    const auto frames = static_cast<std::size_t>(total * rate);
    const auto first = static_cast<std::size_t>(std::lround(std::max(0.0f, start) * rate));
    // With wrap, an empty buffer would make the modulo below divide by zero.
    if (frames == 0 || (wrap && out.empty())) return;
    if (!wrap && out.size() < first + frames) out.resize(first + frames, 0.0f);

    const float endFrequency = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    // Change of the frequency's logarithm per second. From 440 to 880 Hz over 0.5 seconds it is
    // 1.386, which gives about 622 Hz at 0.25 seconds.
    const float glide =
        tone.length > 0.0f ? std::log(endFrequency / std::max(tone.frequency, 1e-3f)) / tone.length : 0.0f;
    const float lowEnd = tone.lowPassEnd > 0.0f ? tone.lowPassEnd : tone.lowPass;
    const float detuneRatio = std::pow(2.0f, tone.detune / 1200.0f);
    Biquad low, high;
    if (tone.highPass > 0.0f) high.HighPass(tone.highPass, 0.707f, rate);
    float phase = 0.0f, phase2 = 0.25f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        // Stops at the tone's length, so pitch and cutoff keep their end values through the
        // release.
        const float held = std::min(t, tone.length);
        float frequency = tone.frequency * std::exp(glide * held);
        if (tone.vibratoDepth > 0.0f) {
            frequency *= std::pow(2.0f, tone.vibratoDepth / 12.0f * std::sin(kTwoPi * tone.vibratoRate * t));
        }
        // Summing steps, rather than computing the phase from t, lets glide and vibrato bend the
        // pitch without jumps.
        phase += frequency / rate;
        phase -= std::floor(phase);
        float sample = Oscillator(tone.wave, phase, tone.wave == Wave::Noise ? Noise() : 0.0f);
        if (tone.detune != 0.0f) {
            phase2 += frequency * detuneRatio / rate;
            phase2 -= std::floor(phase2);
            sample =
                0.5f * (sample + Oscillator(tone.wave, phase2, tone.wave == Wave::Noise ? Noise() : 0.0f));
        }
        if (tone.lowPass > 0.0f) {
            // Moving the cutoff every 32 samples is smooth enough and much cheaper.
            if (i % 32 == 0) {
                // The sweep is exponential: from 4000 to 1000 Hz, halfway is 4000 * 0.25^0.5 =
                // 2000 Hz.
                const float k = tone.length > 0.0f ? held / tone.length : 1.0f;
                low.LowPass(tone.lowPass * std::pow(lowEnd / tone.lowPass, k), tone.resonance, rate);
            }
            sample = low.Process(sample);
        }
        if (tone.highPass > 0.0f) sample = high.Process(sample);
        float level = tone.amplitude * tone.envelope.At(t, tone.length);
        if (tone.tremoloDepth > 0.0f) {
            // Swings the level between full and 1 - depth: a depth of 0.4 moves it between 1 and
            // 0.6.
            level *= 1.0f - tone.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * tone.tremoloRate * t));
        }
        std::size_t at = first + i;
        // A tail longer than the loop goes round more than once: frame 2300 of a 1000-frame loop
        // lands on 300.
        if (wrap) at %= out.size();
        out[at] += sample * level;
    }
}

void Synth::AddNotes(std::vector<float>& out, float start, float bpm, const std::vector<Note>& notes,
                     const Tone& instrument, bool wrap) {
    const float beat = 60.0f / std::max(bpm, 1.0f);
    // Kept as a ratio so that it follows the key: an instrument gliding from 440 to 880 Hz takes a
    // 220 Hz note to 440 Hz.
    const float glide =
        instrument.endFrequency > 0.0f ? instrument.endFrequency / instrument.frequency : 1.0f;
    for (const Note& note : notes) {
        Tone tone = instrument;
        tone.frequency = KeyToHz(static_cast<float>(note.key));
        tone.endFrequency = instrument.endFrequency > 0.0f ? tone.frequency * glide : 0.0f;
        tone.length = note.beats * beat;
        tone.amplitude = instrument.amplitude * note.velocity;
        Add(out, start + note.beat * beat, tone, wrap);
    }
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

}  // namespace engine
