#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

// File operations of the save: a whole-file read with a size bound, a replacement that never
// leaves a half-written file, and keeping a bad file aside. Each reports failure through its
// return value and a one-line reason in `error`.
class SaveFile {
public:
    // Reads all of `path` into `bytes`. Fails on any I/O error, on anything but a regular file
    // (a pipe, a device or a socket, without waiting on it) and on files over `maxBytes`.
    static bool Read(const std::filesystem::path& path, std::size_t maxBytes,
                     std::vector<std::uint8_t>& bytes, std::string& error);

    // Replaces the content of `path` with `bytes` so that the file holds either the old or the
    // new content whole, even if the process dies or the machine loses power midway: writes
    // "<path>.tmp" in the same folder, flushes it to disk, renames it over `path`, and flushes
    // the folder. On failure `path` is untouched and the temporary file is removed.
    static bool WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                std::string& error);

    // Renames `path` to the first free name of "<path>.bad", "<path>.bad-2", "<path>.bad-3", …
    // (an earlier kept file is never replaced). Returns the new path, or an empty one on failure.
    static std::filesystem::path KeepAside(const std::filesystem::path& path, std::string& error);

    // Which file stands at a path and when it last changed: two equal stamps taken apart mean
    // nobody replaced or wrote the file between them (as far as the clock's ticks can tell).
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    // The stamp of the file at `path` itself (a link is not followed); none when nothing is
    // there or it cannot be inspected.
    static std::optional<Stamp> StampOf(const std::filesystem::path& path);

    // Suffix of the temporary file that WriteAtomically uses.
    static constexpr const char* kTemporarySuffix = ".tmp";
};

}  // namespace game
