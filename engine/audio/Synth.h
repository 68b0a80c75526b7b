#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay, sustain, release: the loudness of a note over time.
struct Envelope {
    float attack = 0.005f;  // seconds from 0 to full
    float decay = 0.05f;    // seconds from full to the sustain level
    float sustain = 0.8f;   // 0..1, held until the note's length has passed
    float release = 0.1f;   // seconds from the held level to 0 after the note's length
    // The level t seconds into a note held for length seconds; 0 after its release.
    float At(float t, float length) const;
};

// One sound of the synthesiser: an oscillator through an envelope and filters.
struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end of the note, gliding exponentially; 0: no glide
    float length = 0.2f;        // seconds held; the envelope's release follows
    float amplitude = 0.5f;     // peak, 0..1
    Envelope envelope;
    float lowPass = 0.0f;       // cutoff in Hz at the start; 0: none
    float lowPassEnd = 0.0f;    // cutoff at the end of the note; 0: as at the start
    float resonance = 0.707f;   // low-pass Q; higher rings at the cutoff
    float highPass = 0.0f;      // cutoff in Hz; 0: none
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float tremoloRate = 0.0f;   // Hz: loudness wobble (a spinning flutter)
    float tremoloDepth = 0.0f;  // 0..1
    float detune = 0.0f;        // cents: a second oscillator this far sharp, for a fatter sound
};

// A small synthesiser: renders tones and note patterns into mono sample buffers. The build's
// sound tool plays recipes through it into clip files. Deterministic for a seed.
class Synth {
public:
    explicit Synth(int sampleRate = 44100, std::uint32_t seed = 1);

    int SampleRate() const { return rate_; }
    // seconds of silence.
    std::vector<float> Buffer(float seconds) const;

    // Adds the tone into out from `start` seconds. The buffer grows to fit, or with wrap the
    // part past its end is added at its beginning (seamless loops).
    void Add(std::vector<float>& out, float start, const Tone& tone, bool wrap = false);

    // A note on a beat grid: starts at `beat`, held `beats`, MIDI key (69 = A4 = 440 Hz).
    struct Note {
        float beat = 0.0f;
        float beats = 1.0f;
        int key = 69;
        float velocity = 1.0f;  // scales the amplitude
    };
    // Plays the notes with the instrument's settings (its frequency and length replaced per
    // note; a glide keeps its ratio) at bpm beats per minute, from `start` seconds.
    void AddNotes(std::vector<float>& out, float start, float bpm, const std::vector<Note>& notes,
                  const Tone& instrument, bool wrap = false);

    static float KeyToHz(float key);
    // Scales the buffer so its loudest sample is `peak`; silence stays silent.
    static void Normalize(std::vector<float>& samples, float peak = 0.9f);

private:
    float Noise();

    int rate_;
    std::uint32_t noise_;
};

}  // namespace engine
