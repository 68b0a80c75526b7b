/*
 * Works out whether the desktop registers a program for a link scheme. DesktopHandlerFiles turns
 * the XDG environment variables into candidate paths without testing that they exist;
 * HasSchemeHandler scans the files it is given line by line and stops at the first match.
 */
#include "game/data/SchemeHandlers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace game {
namespace {

std::filesystem::path FromEnvironment(const char* name, const char* homeFallback) {
    const char* value = std::getenv(name);
    // Relative values are ignored, as the XDG rules say.
    if (value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    // An empty path means that no usable folder is known; the callers test for it and add nothing.
    if (home == nullptr || home[0] != '/') return {};
    return std::filesystem::path(home) / homeFallback;
}

}  // namespace

bool HasSchemeHandler(std::string_view scheme, const std::vector<std::filesystem::path>& files) {
    // The closing "=" keeps "market" from matching an entry for "market-beta".
    const std::string key = "x-scheme-handler/" + std::string(scheme) + "=";
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.starts_with(key)) continue;
            // A handler names a .desktop file; an empty value names none.
            if (line.find(".desktop", key.size()) != std::string::npos) return true;
        }
    }
    return false;
}

std::vector<std::filesystem::path> DesktopHandlerFiles() {
    std::vector<std::filesystem::path> files;
    if (const auto config = FromEnvironment("XDG_CONFIG_HOME", ".config"); !config.empty())
        files.push_back(config / "mimeapps.list");
    std::vector<std::filesystem::path> dataDirs;
    if (const auto dataHome = FromEnvironment("XDG_DATA_HOME", ".local/share"); !dataHome.empty())
        dataDirs.push_back(dataHome);
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        // Empty and relative entries are dropped: "/a::b:/c" yields /a and /c.
        if (!dir.empty() && dir[0] == '/') dataDirs.emplace_back(dir);
    }
    for (const std::filesystem::path& dir : dataDirs) {
        for (const char* name : {"mimeapps.list", "defaults.list", "mimeinfo.cache"})
            files.push_back(dir / "applications" / name);
    }
    return files;
}

}  // namespace game
