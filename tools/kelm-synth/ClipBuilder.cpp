/*
 * Turns recipe files into WAV clips in two passes. The first loads, checks and renders every sound
 * into memory, and the second writes them in the same order. Keeping the passes apart is what
 * protects the clips of an earlier run, so no write may move into the first loop.
 */
#include "tools/kelm-synth/ClipBuilder.h"

#include <map>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/ContentError.h"
#include "tools/kelm-synth/WavWriter.h"

namespace tools {

std::vector<std::string> BuildClips(const std::vector<std::filesystem::path>& recipeFiles,
                                    const std::filesystem::path& outFolder, int sampleRate) {
    struct Made {
        std::string name;
        std::vector<float> samples;
    };
    std::vector<Made> made;
    std::map<std::string, std::string> madeFrom;  // clip name -> recipe file
    for (const std::filesystem::path& file : recipeFiles) {
        for (engine::SoundRecipe& recipe : engine::LoadSoundRecipes(file)) {
            const std::string at = "/sounds/" + recipe.name;
            // For a name already present, emplace inserts nothing and returns the earlier entry,
            // so first->second is the file that claimed the name first.
            if (auto [first, fresh] = madeFrom.emplace(recipe.name, file.string()); !fresh) {
                throw engine::ContentError(file.string(), at,
                                           "\"" + recipe.name + "\" is a sound of " + first->second + " too");
            }
            std::vector<float> samples = engine::Render(recipe, sampleRate);
            if (samples.empty()) throw engine::ContentError(file.string(), at, "the sound has no length");
            // The name can be moved out only now: the duplicate check and the error path above
            // still needed it.
            made.push_back({std::move(recipe.name), std::move(samples)});
        }
    }
    std::filesystem::create_directories(outFolder);
    std::vector<std::string> names;
    for (const Made& clip : made) {
        WriteWav(outFolder / engine::SoundClip::FileName(clip.name), clip.samples, sampleRate);
        names.push_back(clip.name);
    }
    return names;
}

}  // namespace tools
