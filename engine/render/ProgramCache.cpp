/*
 * Saves linked GL programs as files and links them again from those bytes. Load and Store both go
 * through FileOf, which derives the file's name from the sources and the driver's strings, so a GL
 * context must be current for either. Store puts a header with size and checksum before the
 * driver's bytes, and Load returns 0 unless the header matches and the driver accepts the binary.
 * The folder is shared by the whole process, and an empty one turns everything off.
 */
#include "engine/render/ProgramCache.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::array<char, 8> kMagic = {'K', 'E', 'L', 'M', 'P', 'R', 'G', '1'};

// The header before the driver's bytes: magic, binary format, size and checksum of the bytes.
struct Header {
    // Copied to and from the file as raw memory, 8 + 4 + 4 + 8 = 24 bytes, so changing a field
    // changes the file format; a new kMagic then makes Load reject older files.
    std::array<char, 8> magic{};
    std::uint32_t format = 0;
    std::uint32_t size = 0;
    std::uint64_t checksum = 0;
};

std::filesystem::path& TheFolder() {
    static std::filesystem::path folder;
    return folder;
}

// FNV-1a: a fast 64-bit hash, enough to name files and to notice damage.
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::string DriverString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string cannot be built from null.
    return text != nullptr ? text : "";
}

std::filesystem::path FileOf(const ShaderSource& source) {
    std::uint64_t key = 14695981039346656037ull;
    for (const std::string& part : {source.vertex, source.fragment, DriverString(GL_VENDOR),
                                    DriverString(GL_RENDERER), DriverString(GL_VERSION)}) {
        // Without the terminator, "ab" then "c" would hash the same as "a" then "bc".
        key = Hash(part.data(), part.size() + 1, key);  // with its terminator, so parts cannot shift
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return TheFolder() / (std::string(source.name) + "-" + hex + ".bin");
}

}  // namespace

void ProgramCache::SetFolder(const std::filesystem::path& folder) {
#ifndef __EMSCRIPTEN__
    TheFolder() = folder;
#else
    (void)folder;
#endif
}

bool ProgramCache::Enabled() {
    return !TheFolder().empty();
}

std::uint32_t ProgramCache::Load(const ShaderSource& source) {
#ifndef __EMSCRIPTEN__
    if (!Enabled()) return 0;
    std::ifstream in(FileOf(source), std::ios::binary);
    if (!in) return 0;
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Header header;
    if (file.size() < sizeof header) return 0;
    std::memcpy(&header, file.data(), sizeof header);
    const char* bytes = file.data() + sizeof header;
    // The order matters: the size is compared before the checksum, so Hash reads only bytes the
    // file really has.
    if (header.magic != kMagic || header.size != file.size() - sizeof header ||
        header.checksum != Hash(bytes, header.size)) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, bytes, static_cast<GLsizei>(header.size));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A refused binary shows up as a failed link, so the caller gets 0, as for a missing file.
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        while (glGetError() != GL_NO_ERROR) {
        }  // a refused binary leaves an error that is not the caller's
        return 0;
    }
    return program;
#else
    (void)source;
    return 0;
#endif
}

void ProgramCache::BeforeLink(std::uint32_t program) {
#ifndef __EMSCRIPTEN__
    // The hint has to be set before linking, since it affects the next link.
    if (Enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)program;
#endif
}

void ProgramCache::Store(const ShaderSource& source, std::uint32_t program) {
#ifndef __EMSCRIPTEN__
    if (!Enabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    Header header;
    header.magic = kMagic;
    std::vector<char> file(sizeof header + static_cast<std::size_t>(length));
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &header.format, file.data() + sizeof header);
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced, so the size, the checksum and the final
    // length of the file all follow written.
    header.size = static_cast<std::uint32_t>(written);
    header.checksum = Hash(file.data() + sizeof header, header.size);
    std::memcpy(file.data(), &header, sizeof header);
    file.resize(sizeof header + header.size);
    // Written aside and renamed over: a run that stops half-way never leaves half a file.
    std::error_code error;
    // A failure here is not checked by itself: the file below then cannot be opened, and the write
    // returns early.
    std::filesystem::create_directories(TheFolder(), error);
    const std::filesystem::path path = FileOf(source);
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        // The inner scope closes the stream, flushing its data, before the rename puts the file
        // under its real name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(file.data(), static_cast<std::streamsize>(file.size()))) return;
    }
    std::filesystem::rename(temporary, path, error);
#else
    (void)source;
    (void)program;
#endif
}

}  // namespace engine
