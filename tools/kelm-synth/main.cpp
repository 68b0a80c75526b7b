// kelm-synth: the build step that synthesises the game's sounds from their recipes.
//   kelm-synth --out FOLDER RECIPES.json...
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>

#include "engine/audio/SoundClip.h"
#include "engine/core/ContentError.h"
#include "tools/kelm-synth/ClipBuilder.h"

static int Run(int argc, char** argv) {
    CLI::App cli("Synthesises sound recipes into WAV clips, one per sound, named after it.", "kelm-synth");
    std::filesystem::path out;
    std::vector<std::filesystem::path> recipes;
    cli.add_option("--out", out, "folder to write the clips into")->required();
    cli.add_option("recipes", recipes, "recipe files (JSON)")->required()->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);
    try {
        tools::BuildClips(recipes, out, engine::SoundClip::kDefaultSampleRate);
        return 0;
    } catch (const engine::ContentError& error) {
        std::cerr << "kelm-synth: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "kelm-synth: " << error.what() << '\n';
        return 1;
    }
}

// Whatever escapes the run (a failure to write, out of memory) ends it with one line, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kelm-synth: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kelm-synth: unknown error\n";
    }
    return 1;
}
