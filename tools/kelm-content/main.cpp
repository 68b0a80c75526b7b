// kelm-content: checks the game's content files and every reference between them.
//   kelm-content [--part] [ASSETS_DIR]   the shipped assets/ when left out; --part checks a part of
//                                        the content (a fixture) without asking for every file
// Prints each breach as one line, "file: at /json/path: problem", and exits with status 1
// when there is any, 0 when the content is clean, 2 when ASSETS_DIR is no folder.

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/core/AssetPath.h"
#include "game/check/ContentCheck.h"

static int Run(int argc, char** argv) {
    CLI::App app{"Checks the game's content files and the references between them"};
    std::string assets = engine::AssetRoot().string();
    app.add_option("assets", assets, "The content folder (default: the shipped assets)");
    bool part = false;
    app.add_flag("--part", part, "The folder holds a part of the content: no file is required");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "kelm-content: " << assets << ": no such folder\n";
        return 2;
    }
    try {
        const auto breaches = game::CheckContent(assets, !part);
        for (const std::string& line : breaches) std::cout << line << "\n";
        return breaches.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "kelm-content: " << error.what() << "\n";
        return 2;
    }
}

// Whatever escapes the run (a failure to write, out of memory) ends it with one line, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kelm-content: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kelm-content: unknown error\n";
    }
    return 1;
}
