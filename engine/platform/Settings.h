#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The program's settings of this device: the library name of the save format. They live in
// settings.json in the XDG config folder (never with the saves); every value missing from the
// file keeps its built-in default.
//   {"save": {"libraryName": "..."}}
// What the game itself is set up with (its links, its advertisement units) is the game's own
// content, never here.
class Settings {
public:
    // The library name in the save file's type records; defaults to the build setting.
    std::string saveLibraryName;

    // The built-in values.
    static Settings Defaults();
    // Defaults overlaid with the file; a missing file gives the defaults. A malformed file,
    // a value of the wrong type or an unknown key throws ContentError naming the file, the
    // JSON path and the problem.
    static Settings Load(const std::filesystem::path& file);
    static Settings Parse(const std::string& text, const std::string& fileName);

    // The settings of this run, loaded from File() on first use. Main thread.
    static const Settings& Current();
    // Replaces them (tests, tools).
    static void SetCurrent(Settings settings);

    // $XDG_CONFIG_HOME/kelm, or $HOME/.config/kelm; a relative XDG_CONFIG_HOME is ignored, as
    // the XDG rules say. Empty when neither gives a folder.
    static std::filesystem::path ConfigFolder();
    // ConfigFolder()/settings.json unless SetFile chose another.
    static std::filesystem::path File();
    static void SetFile(std::filesystem::path file);
};

}  // namespace engine
