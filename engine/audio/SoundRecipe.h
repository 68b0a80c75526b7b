#pragma once

#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine {

// One part of a recipe: a tone played as it is at given times, or as an instrument for notes.
struct SoundLayer {
    Tone tone;
    float bpm = 0.0f;  // tempo of the times below; 0: times in seconds
    struct Hit {
        float time = 0.0f;  // seconds, or beats when bpm is set
        float gain = 1.0f;  // scales the tone's amplitude
    };
    std::vector<Hit> hits;           // the tone unchanged, at each time
    std::vector<Synth::Note> notes;  // the tone as an instrument (needs bpm)
};

// A sound described for the synthesiser: its layers mixed into one mono buffer, then scaled so
// its loudest sample is `peak`. Filled by SoundRecipeFile, rendered by the build's sound tool.
struct SoundRecipe {
    std::string name;   // also the name of its clip file, "<name>.wav"
    float peak = 0.9f;  // 0..1: headroom so cues that overlap do not clip
    float loop = 0.0f;  // seconds: the sound is exactly this long and every tail wraps to its
                        // start (a seamless loop); 0: as long as its layers
    std::vector<SoundLayer> layers;
};

// The recipe's samples at sampleRate. Deterministic: the noise is seeded from the name, so a
// sound is the same whatever is rendered before it.
std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);

}  // namespace engine
