/*
 * Keeps the default clip folder in a function-local static, set up at first use and replaceable
 * afterwards.
 */
#include "engine/audio/ClipFolder.h"

namespace engine {
namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder = KELM_CLIP_DIR;
    return folder;
}
}  // namespace

const std::filesystem::path& DefaultClipFolder() {
    return Folder();
}
void SetDefaultClipFolder(const std::filesystem::path& folder) {
    Folder() = folder;
}

}  // namespace engine
