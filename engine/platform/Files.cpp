/*
 * Wraps POSIX and std::filesystem calls so that failures come back as a result, with a message
 * where the caller gave a string for it. Reads stop at the caller's size limit, and writes fill a
 * temporary file beside the target before a rename puts it in place.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Reads errno, so call it straight after the failing call, before a close or unlink can overwrite
// the value.
std::string Reason(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code error;
    // A lookup that itself fails counts as not existing.
    return std::filesystem::exists(path, error);
}

bool Files::CreateFolders(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // The result of create_directories is no use here, since it is false for a folder that was
    // already there; the folder itself is checked instead.
    if (code || !std::filesystem::is_directory(folder, code)) {
        error = "cannot create folder " + folder.string() + ": " + (code ? code.message() : "not a folder");
        return false;
    }
    return true;
}

bool Files::ReadText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                     std::string& error) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open", path);
        return false;
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the answer is about the very file read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(fd);
        return false;
    }
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot read", path);
            ok = false;
            break;
        }
        if (got == 0) break;
        // Checked before appending, so text never exceeds the limit: with maxBytes 5000, a first
        // chunk of 4096 fits, and 1000 more would make 5096 and fail.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

bool Files::WriteAtomically(const std::filesystem::path& path, std::string_view content, std::string& error) {
    std::filesystem::path temporary = path;
    // The same folder means the same file system, which rename needs.
    temporary += ".tmp";
    // O_NOFOLLOW: a link planted under the temporary name must not redirect the write.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = Reason("cannot create", temporary);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than asked, so each round goes on from done.
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot write", temporary);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete content.
    if (ok && ::fsync(fd) != 0) {
        error = Reason("cannot flush", temporary);
        ok = false;
    }
    // The descriptor is closed in every case, but a close error is reported only if nothing failed
    // earlier, so the first reason survives.
    if (::close(fd) != 0 && ok) {
        error = Reason("cannot close", temporary);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace", path);
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace engine
