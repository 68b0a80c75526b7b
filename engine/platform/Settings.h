#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The player's comfort choices, as the settings screen sets them.
struct Preferences {
    float musicVolume = 1.0f;      // gain of the music, 0..1
    float effectsVolume = 1.0f;    // gain of every other sound, 0..1
    bool reducedFlashing = false;  // the lightning's lights and bolts dimmed
    bool leftHanded = false;       // the on-screen stick on the right, the buttons on the left
    bool floatingStick = true;     // the stick centres where the thumb lands; else it stays put
    float buttonScale = 1.0f;      // size of the on-screen buttons, kMinButtonScale..kMaxButtonScale

    static constexpr float kMinButtonScale = 0.6f;
    static constexpr float kMaxButtonScale = 1.5f;

    bool operator==(const Preferences&) const = default;
};

// The program's settings of this device: the library name of the save format and the player's
// preferences. They live in settings.json in the XDG config folder (never with the saves);
// every value missing from the file keeps its built-in default.
//   {"save": {"libraryName": "..."},
//    "preferences": {"musicVolume": 0.8, "effectsVolume": 1, "reducedFlashing": false,
//                    "leftHanded": false, "floatingStick": true, "buttonScale": 1}}
// What the game itself is set up with (its links, its advertisement units) is the game's own
// content, never here.
class Settings {
public:
    // The library name in the save file's type records; defaults to the build setting.
    std::string saveLibraryName;
    Preferences preferences;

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

    // The file's text for these settings; Parse reads it back to equal settings. The save
    // section is written only when it differs from the build's.
    std::string ToText() const;
    // Writes the settings to file whole or not at all (a temporary file renamed over it); on
    // failure the file is as it was and `error` says why.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    // Takes new preferences for this run at once and writes them to File(). Returns false,
    // with the reason in `error`, when they could not be stored; the run keeps them anyway.
    static bool ChangePreferences(const Preferences& preferences, std::string& error);
    // Counts the changes of Current(): whoever applies a preference compares it with the one
    // it applied last.
    static unsigned Revision();

    // $XDG_CONFIG_HOME/kelm, or $HOME/.config/kelm; a relative XDG_CONFIG_HOME is ignored, as
    // the XDG rules say. Empty when neither gives a folder.
    static std::filesystem::path ConfigFolder();
    // ConfigFolder()/settings.json unless SetFile chose another.
    static std::filesystem::path File();
    static void SetFile(std::filesystem::path file);
};

}  // namespace engine
