/*
 * Mixes every layer's notes and hits into one buffer and scales the sum once at the end, so layer
 * amplitudes matter only relative to one another.
 */
#include "engine/audio/SoundRecipe.h"

#include <cstdint>

namespace engine {
namespace {

// FNV-1a: the same seed from the same name on every compiler, unlike std::hash.
std::uint32_t Seed(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

std::vector<float> Render(const SoundRecipe& recipe, int sampleRate) {
    Synth synth(sampleRate, Seed(recipe.name));
    const bool wrap = recipe.loop > 0.0f;
    // A loop fixes the length up front, since wrapping needs a size; otherwise the buffer starts
    // empty and grows.
    std::vector<float> out = wrap ? synth.Buffer(recipe.loop) : std::vector<float>{};
    for (const SoundLayer& layer : recipe.layers) {
        if (!layer.notes.empty()) synth.AddNotes(out, 0.0f, layer.bpm, layer.notes, layer.tone, wrap);
        for (const SoundLayer::Hit& hit : layer.hits) {
            Tone tone = layer.tone;
            tone.amplitude *= hit.gain;
            // At 120 bpm a hit at beat 3 lands at 3 * 60 / 120 = 1.5 seconds.
            synth.Add(out, layer.bpm > 0.0f ? hit.time * 60.0f / layer.bpm : hit.time, tone, wrap);
        }
    }
    Synth::Normalize(out, recipe.peak);
    return out;
}

}  // namespace engine
