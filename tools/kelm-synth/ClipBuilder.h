#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Renders every sound of the recipe files into "<name>.wav" in outFolder (made if need be) and
// returns the names in the order written. Every file is read and every sound rendered before
// the first clip is written, so a fault in any recipe changes nothing. Throws
// engine::ContentError for a malformed recipe or a name given twice, std::runtime_error when a
// clip cannot be written.
std::vector<std::string> BuildClips(const std::vector<std::filesystem::path>& recipeFiles,
                                    const std::filesystem::path& outFolder, int sampleRate);

}  // namespace tools
