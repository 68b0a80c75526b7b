/*
 * Keeps one process-wide content folder, initialised from KELM_ASSET_DIR on first use and
 * replaceable through SetAssetRoot, and resolves relative paths against it.
 */
#include "engine/core/AssetPath.h"

namespace engine {
namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root = KELM_ASSET_DIR;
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
