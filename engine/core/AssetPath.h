#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder the game's content files are read from: the folder named by the environment variable
// KELM_ASSETS when it is set, else the source tree's assets/ in development builds (a build
// setting); the program's --assets and packaged builds set it with SetAssetRoot.
const std::filesystem::path& AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);

// A content file by its path relative to the asset root ("levels/catalogue.json").
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace engine
