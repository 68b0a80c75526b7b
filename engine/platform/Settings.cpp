#include "engine/platform/Settings.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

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

std::unique_ptr<Settings>& CurrentSlot() {
    static std::unique_ptr<Settings> current;
    return current;
}

std::filesystem::path& FileOverride() {
    static std::filesystem::path file;
    return file;
}

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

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
    // Reads the known keys of an object with the given readers; any other key is an error.
    template <class Readers>
    void Fields(const Json& json, const std::string& path, const Readers& readers) const {
        Object(json, path);
        for (const auto& [key, value] : json.items()) {
            auto found = readers.find(key);
            if (found == readers.end()) Fail(path + "/" + key, "unknown setting \"" + key + "\"");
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
    if (!Files::Exists(file)) return Defaults();
    std::string text;
    std::string error;
    if (!Files::ReadText(file, kMaxSettingsBytes, text, error)) throw ContentError(file.string(), "", error);
    return Parse(text, file.string());
}

Settings Settings::Parse(const std::string& text, const std::string& fileName) {
    const Json document = ParseJsonText(text, fileName);
    Settings s = Defaults();
    const Reader read(fileName);
    auto text_ = [&read](std::string& out) {
        return [&read, &out](const Json& json, const std::string& path) { read.String(json, path, out); };
    };
    const FieldReaders save{{"libraryName", text_(s.saveLibraryName)}};
    // Sections earlier builds read here; the game now keeps them in its own content. A file
    // written for those builds still starts the game, and says once what it no longer uses.
    const auto retired = [&fileName](const Json&, const std::string& p) {
        std::cerr << fileName << ": at " << p << ": no longer read here; the game's own settings hold it\n";
    };
    const FieldReaders top{{"save", [&](const Json& j, const std::string& p) { read.Fields(j, p, save); }},
                           {"links", retired},
                           {"ads", retired}};
    read.Fields(document, "", top);
    if (s.saveLibraryName.empty()) read.Fail("/save/libraryName", "must not be empty");
    return s;
}

const Settings& Settings::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<Settings>(Load(File()));
    return *slot;
}

void Settings::SetCurrent(Settings settings) {
    CurrentSlot() = std::make_unique<Settings>(std::move(settings));
}

std::filesystem::path Settings::ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "kelm";
    }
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
