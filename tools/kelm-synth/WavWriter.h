#pragma once

#include <filesystem>
#include <vector>

namespace tools {

// Writes mono samples (-1..1) as a 16-bit PCM WAV file through libsndfile. The file appears
// whole or not at all: it is written beside its place and renamed into it, so a failed run
// leaves the earlier file as it was. Throws std::runtime_error naming the file and the reason.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace tools
