#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder the game's content files are read from: the source tree's assets/ in
// development builds (a build setting), set by the program for packaged builds.
const std::filesystem::path& AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);

// A content file by its path relative to the asset root ("levels/catalogue.json").
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace engine
