#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Small file helpers for data files and settings. Each reports failure through its return
// value and a one-line reason in `error`; none throws.
class Files {
public:
    static bool Exists(const std::filesystem::path& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolders(const std::filesystem::path& folder, std::string& error);
    // Reads all of a regular file into `text`; fails on I/O errors and on files over maxBytes.
    static bool ReadText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                         std::string& error);
    // Replaces the file so that it holds the old or the new content whole: writes "<path>.tmp",
    // flushes it, renames it over `path`. On failure `path` is untouched.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view content,
                                std::string& error);
};

}  // namespace engine
