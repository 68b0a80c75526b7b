/*
 * Turns the settings file into a Settings value and back, and holds the one this run uses. Parse
 * starts from the defaults and walks the JSON with tables that map each known key to a reader
 * writing straight into the result; the first bad value ends it with a ContentError. Current fills
 * its slot on first use, SetCurrent replaces it, and ChangePreferences updates the slot before it
 * turns to the file. The slots are plain statics without a lock, so their use belongs on one
 * thread. SetFile has to come before the first Current to decide what that loads.
 */
#include "engine/platform/Settings.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/platform/Files.h"

#ifndef KELM_SAVE_LIBRARY_NAME
#error "KELM_SAVE_LIBRARY_NAME must be set by the build"
#endif

namespace engine {
namespace {

using Json = nlohmann::json;

// A settings file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Null until Current loads the file or SetCurrent supplies a value.
std::unique_ptr<Settings>& CurrentSlot() {
    static std::unique_ptr<Settings> current;
    return current;
}

// Only SetCurrent raises this. The first load leaves it at 0, so whoever compares revisions has to
// apply the preferences once before relying on a change.
unsigned& RevisionSlot() {
    static unsigned revision = 0;
    return revision;
}

// An empty path means no override, so SetFile with an empty path goes back to the config folder.
std::filesystem::path& FileOverride() {
    static std::filesystem::path file;
    return file;
}

// Checks the type of a JSON value before copying it out, so a rejected value leaves its target as
// it was. It keeps a reference to the file name, which must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // The checks below count on this never returning: the code after them takes the value as
    // valid.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_, path, problem);
    }
    const Json& Object(const Json& json, const std::string& path) const {
        if (!json.is_object()) Fail(path, "expected an object");
        return json;
    }
    void String(const Json& json, const std::string& path, std::string& out) const {
        if (!json.is_string()) Fail(path, "expected a string");
        out = json.get<std::string>();
    }
    void Bool(const Json& json, const std::string& path, bool& out) const {
        if (!json.is_boolean()) Fail(path, "expected true or false");
        out = json.get<bool>();
    }
    void Number(const Json& json, const std::string& path, float low, float high, float& out) const {
        if (!json.is_number()) Fail(path, "expected a number");
        const double value = json.get<double>();
        if (!(value >= low && value <= high)) {
            std::ostringstream bounds;
            bounds << "must lie in [" << low << ", " << high << "]";
            Fail(path, bounds.str());
        }
        out = static_cast<float>(value);
    }
    // Reads the known keys of an object with the given readers; any other key is an error.
    template <class Readers>
    void Fields(const Json& json, const std::string& path, const Readers& readers) const {
        Object(json, path);
        for (const auto& [key, value] : json.items()) {
            auto found = readers.find(key);
            if (found == readers.end()) Fail(path + "/" + key, "unknown setting \"" + key + "\"");
            // The path grows by one key per level, starting empty at the root, so a nested error
            // is reported at, for example, "/save/libraryName".
            found->second(value, path + "/" + key);
        }
    }

private:
    const std::string& file_;
};

using FieldReaders = std::map<std::string, std::function<void(const Json&, const std::string&)>, std::less<>>;

}  // namespace

Settings Settings::Defaults() {
    Settings s;
    s.saveLibraryName = KELM_SAVE_LIBRARY_NAME;
    return s;
}

Settings Settings::Load(const std::filesystem::path& file) {
    // Only a missing file gives the defaults. One that exists but cannot be read throws, so it is
    // not mistaken for a first start.
    if (!Files::Exists(file)) return Defaults();
    std::string text;
    std::string error;
    if (!Files::ReadText(file, kMaxSettingsBytes, text, error)) throw ContentError(file.string(), "", error);
    return Parse(text, file.string());
}

Settings Settings::Parse(const std::string& text, const std::string& fileName) {
    const Json document = ParseJsonText(text, fileName);
    // The readers overwrite only the fields whose keys appear, which is how absent ones keep their
    // defaults.
    Settings s = Defaults();
    const Reader read(fileName);
    // Each of these helpers makes a table entry tied to one field of s. The entries hold
    // references to s and to the reader, so the tables must not outlive this call.
    auto text_ = [&read](std::string& out) {
        return [&read, &out](const Json& json, const std::string& path) { read.String(json, path, out); };
    };
    const FieldReaders save{{"libraryName", text_(s.saveLibraryName)}};
    auto flag = [&read](bool& out) {
        return [&read, &out](const Json& json, const std::string& path) { read.Bool(json, path, out); };
    };
    auto number = [&read](float low, float high, float& out) {
        return [&read, low, high, &out](const Json& json, const std::string& path) {
            read.Number(json, path, low, high, out);
        };
    };
    Preferences& p = s.preferences;
    const FieldReaders preferences{
        {"musicVolume", number(0.0f, 1.0f, p.musicVolume)},
        {"effectsVolume", number(0.0f, 1.0f, p.effectsVolume)},
        {"reducedFlashing", flag(p.reducedFlashing)},
        {"leftHanded", flag(p.leftHanded)},
        {"floatingStick", flag(p.floatingStick)},
        {"buttonScale", number(Preferences::kMinButtonScale, Preferences::kMaxButtonScale, p.buttonScale)}};
    // Sections earlier builds read here; the game now keeps them in its own content. A file
    // written for those builds still starts the game, and says once what it no longer uses.
    const auto retired = [&fileName](const Json&, const std::string& at) {
        // The value is not looked at, so a retired section of any shape is accepted.
        std::cerr << fileName << ": at " << at << ": no longer read here; the game's own settings hold it\n";
    };
    const FieldReaders top{
        {"save", [&](const Json& j, const std::string& at) { read.Fields(j, at, save); }},
        {"preferences", [&](const Json& j, const std::string& at) { read.Fields(j, at, preferences); }},
        {"links", retired},
        {"ads", retired}};
    read.Fields(document, "", top);
    // The string reader lets an empty text through, so this rule is checked once everything is
    // read.
    if (s.saveLibraryName.empty()) read.Fail("/save/libraryName", "must not be empty");
    return s;
}

const Settings& Settings::Current() {
    auto& slot = CurrentSlot();
    // When Load throws, the slot stays empty and the next call tries the file again.
    if (!slot) slot = std::make_unique<Settings>(Load(File()));
    return *slot;
}

void Settings::SetCurrent(Settings settings) {
    // This destroys the previous object: a reference obtained from Current() earlier must not be
    // used afterwards.
    CurrentSlot() = std::make_unique<Settings>(std::move(settings));
    // Counts replacements, even by equal settings.
    ++RevisionSlot();
}

unsigned Settings::Revision() {
    return RevisionSlot();
}

std::string Settings::ToText() const {
    Json document = Json::object();
    // A name equal to the build's is left out, so the file does not pin it and a later build's
    // default can take effect.
    if (saveLibraryName != Defaults().saveLibraryName) document["save"] = {{"libraryName", saveLibraryName}};
    // Rounded so the file reads as the steps the screen offers, not as float noise.
    auto rounded = [](float value) { return std::round(value * 1000.0) / 1000.0; };
    document["preferences"] = {{"musicVolume", rounded(preferences.musicVolume)},
                               {"effectsVolume", rounded(preferences.effectsVolume)},
                               {"reducedFlashing", preferences.reducedFlashing},
                               {"leftHanded", preferences.leftHanded},
                               {"floatingStick", preferences.floatingStick},
                               {"buttonScale", rounded(preferences.buttonScale)}};
    return document.dump(2) + "\n";
}

bool Settings::Write(const std::filesystem::path& file, std::string& error) const {
    // File() returns an empty path when it finds no config folder, and that case ends here before
    // any folder is created.
    if (file.empty()) {
        error = "no config folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (!Files::CreateFolders(file.parent_path(), error)) return false;
    return Files::WriteAtomically(file, ToText(), error);
}

bool Settings::ChangePreferences(const Preferences& preferences, std::string& error) {
    // A copy, since SetCurrent replaces the object Current() refers to; the library name carries
    // over with it.
    Settings changed = Current();
    changed.preferences = preferences;
    // Done before the disk is touched, so the choice holds for this run even if storing it fails.
    SetCurrent(changed);
    // A file broken since the start (edited by hand, say) is the player's to mend: it is
    // never replaced unasked.
    try {
        // Loaded only to learn whether it still parses; the result is dropped. A missing file
        // passes as defaults, which lets the first write create it.
        Load(File());
    } catch (const std::runtime_error& broken) {
        error = std::string(broken.what()) + "; left as it is";
        return false;
    }
    return changed.Write(File(), error);
}

std::filesystem::path Settings::ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "kelm";
    }
    // HOME has to be absolute too; otherwise the empty path below tells callers there is no
    // folder.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "kelm";
    }
    return {};
}

std::filesystem::path Settings::File() {
    if (!FileOverride().empty()) return FileOverride();
    const std::filesystem::path folder = ConfigFolder();
    return folder.empty() ? std::filesystem::path() : folder / "settings.json";
}

void Settings::SetFile(std::filesystem::path file) {
    FileOverride() = std::move(file);
}

}  // namespace engine
