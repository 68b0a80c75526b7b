#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Reads a file of sound recipes:
//   {"instruments": {"brass": TONE, ...},
//    "sounds": {"name": {"peak": 0.9, "loop": 16, "layers": [LAYER, ...]}, ...}}
// TONE: {"like": "brass", "wave": "sine|square|saw|triangle|noise", "frequency", "endFrequency",
//   "length", "amplitude", "envelope": [attack, decay, sustain, release], "lowPass", "lowPassEnd",
//   "resonance", "highPass", "vibratoRate", "vibratoDepth", "tremoloRate", "tremoloDepth",
//   "detune"}; fields as in Tone, missing ones from the instrument it is like, else Tone's.
// LAYER: {"tone": TONE, "bpm": 120, and one of "at": t, "hits": [[t, gain], ...],
//   "notes": [[beat, beats, key, velocity], ...]; "repeat": [[offset, transpose], ...] places the
//   hits or notes again at each offset (in the layer's unit), notes moved by transpose keys}.
// Gains, velocities and transposes may be left off. Throws ContentError naming the file, the
// JSON path and what is wrong.
std::vector<SoundRecipe> ReadSoundRecipes(const nlohmann::json& document, const std::string& fileName);
std::vector<SoundRecipe> LoadSoundRecipes(const std::filesystem::path& file);

}  // namespace engine
