#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace game {

// Whether a desktop has a program for a link scheme ("market"), as the freedesktop rules
// register them: a line "x-scheme-handler/<scheme>=<program>.desktop;" in a mimeapps.list,
// defaults.list or mimeinfo.cache. Reads the files only; a file that is missing or unreadable
// counts as naming nothing.
bool HasSchemeHandler(std::string_view scheme, const std::vector<std::filesystem::path>& files);

// The files that register handlers on this desktop: mimeapps.list in $XDG_CONFIG_HOME (or
// ~/.config), then, in $XDG_DATA_HOME (or ~/.local/share) and each of $XDG_DATA_DIRS (or
// /usr/local/share:/usr/share), applications/mimeapps.list, defaults.list and mimeinfo.cache.
std::vector<std::filesystem::path> DesktopHandlerFiles();

}  // namespace game
