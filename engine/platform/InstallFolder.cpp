/*
 * Locates an installed program's data relative to its own binary.
 */
#include "engine/platform/InstallFolder.h"

#include <SDL.h>

#include <system_error>

namespace engine {

std::filesystem::path InstalledDataFolder() {
    char* base = SDL_GetBasePath();  // the binary's folder, with a trailing separator
    if (base == nullptr) return {};
    const std::filesystem::path binFolder(base);
    SDL_free(base);
    // The trailing separator uses up one step: "/usr/bin/" becomes "/usr/bin", then "/usr".
    std::filesystem::path data = binFolder.parent_path().parent_path() / "share" / "kelm";
    std::error_code error;
    if (!std::filesystem::is_directory(data / "assets", error)) return {};
    return data;
}

}  // namespace engine
