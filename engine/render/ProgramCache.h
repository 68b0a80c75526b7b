#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/render/ShaderSources.h"

namespace engine {

// Linked programs kept on disk between runs, so a start links them from the driver's own binary
// instead of compiling their sources (the first compile of a run also starts the driver's
// compiler, several milliseconds on its own). A file is named after a hash of the sources and
// of the driver's vendor, renderer and version, so a changed shader or an updated driver never
// finds an old one; its header and checksum are checked before the driver sees it, and the
// driver may still refuse it. Anything that does not load is ignored and written anew: the
// cache can only save time. Off until a folder is set; never on the web, whose GL keeps no
// binaries.
class ProgramCache {
public:
    // The folder for the files (made when the first is written); empty turns the cache off.
    static void SetFolder(const std::filesystem::path& folder);
    static bool Enabled();

    // A program linked from the stored binary of these sources in the current context, or 0.
    static std::uint32_t Load(const ShaderSource& source);
    // Asks the driver to keep the binary of a program about to be linked, when the cache is on.
    static void BeforeLink(std::uint32_t program);
    // Stores a program linked from these sources (BeforeLink was called for it).
    // A failure to write is no error: the next run compiles again.
    static void Store(const ShaderSource& source, std::uint32_t program);
};

}  // namespace engine
