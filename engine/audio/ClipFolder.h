#pragma once

#include <filesystem>

namespace engine {

// The folder a new Audio reads the synthesised clips from: the build's by default; an installed program
// names its own at start-up.
const std::filesystem::path& DefaultClipFolder();
void SetDefaultClipFolder(const std::filesystem::path& folder);

}  // namespace engine
