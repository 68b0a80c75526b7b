/*
 * Reads, replaces, stamps and sets aside files through POSIX calls, turning errno into one-line
 * messages. A read goes through a single descriptor that is opened, checked and then drained in
 * chunks. A replacement is built under a temporary name and renamed into place only once it has
 * been written, flushed and closed. The functions share no state, and a scope guard holds each
 * descriptor, so early returns close it.
 */
#include "game/data/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace game {
namespace {

// Takes its explanation from errno, so call it straight after the failed call, before another call
// can overwrite that value.
std::string Reason(const char* what, const std::filesystem::path& path) {
    return std::string{what} + " " + path.string() + ": " + std::strerror(errno);
}

// Closes a descriptor at scope exit unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // A copy would make two owners close the same descriptor number.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result: a close can be the first to report a failed write.
    bool Close() {
        // Cleared before closing so that the destructor does not close the number again, when it
        // may already belong to another open file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Loops because write may accept fewer bytes than offered: if 4096 of 10000 go through, the next
// call starts at offset 4096 with 5904 left. An empty span succeeds without a write. On false,
// errno is still that of the failed write, which the caller reports.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool SaveFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    // Emptied before anything can fail, but a read that breaks off midway leaves the chunks so far
    // in here, so the content counts only when the result is true.
    bytes.clear();
    // O_NONBLOCK: opening a pipe would otherwise wait for a writer that never comes. Only a
    // regular file is read; the flag is dropped again before reading it.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        error = Reason("cannot open", path);
        return false;
    }
    struct stat info {};
    // Inspects the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0) {
        error = Reason("cannot inspect", path);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return false;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = Reason("cannot read", path);
        return false;
    }
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot read", path);
            return false;
        }
        if (got == 0) break;
        // Counts the bytes actually read, so a file that grows meanwhile is bounded too. With a
        // limit of 5000, a chunk of 4096 and one of 904 pass, while 905 in the second fails before
        // it is appended.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return true;
}

bool SaveFile::WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               std::string& error) {
    std::filesystem::path temporary = path;
    temporary += kTemporarySuffix;
    // O_NOFOLLOW: a link planted under the temporary name must not redirect the write.
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0) {
        error = Reason("cannot create", temporary);
        return false;
    }
    bool ok = WriteAll(file.get(), bytes);
    if (!ok) error = Reason("cannot write", temporary);
    // Flushed before the rename: otherwise the new name could reach the disk ahead of the data,
    // and a power loss would leave an incomplete file under the real name.
    if (ok && ::fsync(file.get()) != 0) {
        ok = false;
        error = Reason("cannot flush", temporary);
    }
    // Close stands first in the condition so that it runs even after a failure; testing ok second
    // keeps the earlier error message.
    if (!file.Close() && ok) {
        ok = false;
        error = Reason("cannot close", temporary);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Reason("cannot replace", path);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is only durable once the folder's entry is on disk too. File systems that
    // cannot flush a folder say EINVAL; the new content is in place either way.
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent path, which open would reject; it lies in the current
    // folder.
    if (folder.empty()) folder = ".";
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0 && ::fsync(directory.get()) != 0 && errno != EINVAL) {
        error = Reason("cannot flush folder", folder);
        return false;
    }
    return true;
}

std::optional<SaveFile::Stamp> SaveFile::StampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    Stamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    // The change time also moves when a rewrite keeps the size and the modification time is set
    // back, so it catches what the other fields miss.
    stamp.changedSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

std::filesystem::path SaveFile::KeepAside(const std::filesystem::path& path, std::string& error) {
    constexpr int kMaxKept = 1000;
    // With ".bad" and ".bad-2" taken, the third pass settles on ".bad-3". Because lstat does not
    // follow links, a dangling link counts as taken too.
    for (int n = 1; n <= kMaxKept; ++n) {
        std::filesystem::path kept = path;
        kept += n == 1 ? std::string{".bad"} : ".bad-" + std::to_string(n);
        struct stat info {};
        if (::lstat(kept.c_str(), &info) == 0) continue;
        if (::rename(path.c_str(), kept.c_str()) != 0) {
            error = Reason("cannot rename", path);
            return {};
        }
        return kept;
    }
    error = "too many kept save files beside " + path.string();
    return {};
}

}  // namespace game
