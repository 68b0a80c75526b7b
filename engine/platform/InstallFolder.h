#pragma once

#include <filesystem>

namespace engine {

// The folder of an installed program's data, `<prefix>/share/kelm` beside `<prefix>/bin`, when the
// running binary is an installed one (the folder holds `assets`); empty when it runs from a build
// folder, which reads the source tree's content instead.
std::filesystem::path InstalledDataFolder();

}  // namespace engine
