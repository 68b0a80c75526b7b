#include "engine/core/AssetPath.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& Root() {
    // KELM_ASSETS moves every program and test of a build onto a copy of the content at once.
    static std::filesystem::path root = [] {
        const char* folder = std::getenv("KELM_ASSETS");
        return std::filesystem::path(folder != nullptr && *folder != '\0' ? folder : KELM_ASSET_DIR);
    }();
    return root;
}
}  // namespace

const std::filesystem::path& AssetRoot() {
    return Root();
}
void SetAssetRoot(const std::filesystem::path& root) {
    Root() = root;
}
std::filesystem::path AssetPath(std::string_view relative) {
    return Root() / relative;
}

}  // namespace engine
