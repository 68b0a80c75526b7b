/*
 * Keeps one folder path for the whole process, either set explicitly or chosen on the first read,
 * with the working directory as the last resort.
 */
#include "engine/platform/DataDirectory.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {
namespace {
// An empty path means that no folder has been chosen yet.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

const std::filesystem::path& PersistentDataPath() {
    auto& folder = Folder();
    if (folder.empty()) {
        // SDL_GetPrefPath creates the folder; it may fail on a read-only home.
        char* pref = SDL_GetPrefPath("quillmarsh", "kelm");
        if (pref == nullptr) {
            folder = std::filesystem::current_path();
        } else {
            folder = pref;
            SDL_free(pref);
        }
    }
    return folder;
}

void SetPersistentDataPath(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create data folder " + folder.string() + ": " + error.message());
    }
    // Stored only once the folder exists, so a throw above leaves the earlier choice in force.
    Folder() = folder;
}

}  // namespace engine
