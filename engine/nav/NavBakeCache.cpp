/*
 * Keeps finished navigation bakes in memory and on disk, both looked up by the 64-bit key of the
 * bake's input. Bake calls Make, which tries the shipped folder, then the writable one, and
 * otherwise builds the mesh and writes a file; the result then waits in memory until Take moves it
 * out. Encode and Decode must agree field for field on the file layout. The object's mutex guards
 * the list, the folders and the counter, but is not held while files are read or a mesh is baked.
 */
#include "engine/nav/NavBakeCache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {
namespace {

// A mesh file: the magic, the format, the key, the mesh's numbers and its tiles (each after its
// size), then a hash of everything before it. Native byte order: the files never leave the device.
constexpr char kMagic[8] = {'k', 'e', 'l', 'm', 'n', 'a', 'v', '\n'};
// Raise it whenever NavMeshBuilder bakes other tiles from the same input, so that files of
// the older bake are passed over.
constexpr std::uint32_t kFormat = 1;
// The format sits in the high 16 bits and Detour's own version in the low ones, so a change of
// either makes Decode turn older files down. With format 1 the value is 65536 +
// DT_NAVMESH_VERSION.
constexpr std::uint32_t kVersion = kFormat << 16 | DT_NAVMESH_VERSION;
// Far above any level's mesh: a larger file is not read at all.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::uint64_t Fnv(const unsigned char* bytes, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Writes plain values one after another into a buffer sized for them beforehand.
class Writer {
public:
    explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
    template <class T>
    void Put(const T& value) {
        // Copies the object's raw bytes, so T must be trivially copyable, and its size becomes
        // part of the file format.
        Bytes(&value, sizeof(T));
    }
    void Bytes(const void* data, std::size_t size) {
        // The buffer is not grown here: the size Encode works out must cover each byte written.
        std::memcpy(out_.data() + at_, data, size);
        at_ += size;
    }

private:
    std::vector<unsigned char>& out_;
    std::size_t at_ = 0;
};

// Reads plain values off the front of a byte run; once a read runs past the end, every later one fails.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : at_(data), left_(size) {}
    template <class T>
    bool Get(T& value) {
        // Setting left_ to 0 on the way out is what makes later reads fail too, even ones small
        // enough for the bytes that were left.
        if (left_ < sizeof(T)) return left_ = 0, false;
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    bool Bytes(std::vector<unsigned char>& into, std::size_t size) {
        if (left_ < size) return left_ = 0, false;
        into.assign(at_, at_ + size);
        at_ += size;
        left_ -= size;
        return true;
    }
    std::size_t Left() const { return left_; }

private:
    const unsigned char* at_;
    std::size_t left_;
};

std::vector<unsigned char> Encode(std::uint64_t key, const NavBakeCache::Baked& baked) {
    const NavMeshData& data = baked.data;
    // Magic 8, version 4, key 8, four floats 16, five 32-bit numbers 20 (the fifth is the tile
    // count) and the hash 8 make 64 bytes; each tile adds 4 and its own size. One tile of 100
    // bytes gives 168. A field added below must be added here and in Decode.
    std::size_t size = sizeof(kMagic) + sizeof(kVersion) + sizeof(key) + 4 * sizeof(float) +
                       5 * sizeof(std::int32_t) + sizeof(std::uint64_t);
    for (const std::vector<unsigned char>& tile : data.tiles) size += sizeof(std::uint32_t) + tile.size();
    std::vector<unsigned char> out(size);
    Writer writer(out);
    writer.Bytes(kMagic, sizeof(kMagic));
    writer.Put(kVersion);
    writer.Put(key);
    for (const float v : {data.origin.x, data.origin.y, data.origin.z, data.tileSize}) writer.Put(v);
    for (const std::int32_t v :
         {data.maxTiles, data.maxPolygons, baked.result.polygons, baked.result.vertices})
        writer.Put(v);
    writer.Put(static_cast<std::uint32_t>(data.tiles.size()));
    for (const std::vector<unsigned char>& tile : data.tiles) {
        writer.Put(static_cast<std::uint32_t>(tile.size()));
        writer.Bytes(tile.data(), tile.size());
    }
    // Must come last, since it hashes all the bytes before its own eight.
    writer.Put(Fnv(out.data(), size - sizeof(std::uint64_t)));
    return out;
}

std::optional<NavBakeCache::Baked> Decode(std::uint64_t key, const std::vector<unsigned char>& file) {
    std::uint64_t sum = 0;
    // Without this test the subtraction below could wrap round, and the magic could be compared
    // past the end.
    if (file.size() < sizeof(kMagic) + sizeof(sum)) return std::nullopt;
    const std::size_t body = file.size() - sizeof(sum);
    std::memcpy(&sum, file.data() + body, sizeof(sum));
    if (sum != Fnv(file.data(), body) || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0)
        return std::nullopt;
    Reader in(file.data() + sizeof(kMagic), body - sizeof(kMagic));
    std::uint32_t version = 0;
    std::uint64_t fileKey = 0;
    // The key is checked inside the file as well, so a file under the wrong name is not taken for
    // this mesh.
    if (!in.Get(version) || version != kVersion || !in.Get(fileKey) || fileKey != key) return std::nullopt;
    NavBakeCache::Baked baked;
    NavMeshData& data = baked.data;
    std::uint32_t tiles = 0;
    if (!in.Get(data.origin.x) || !in.Get(data.origin.y) || !in.Get(data.origin.z) ||
        !in.Get(data.tileSize) || !in.Get(data.maxTiles) || !in.Get(data.maxPolygons) ||
        !in.Get(baked.result.polygons) || !in.Get(baked.result.vertices) || !in.Get(tiles))
        return std::nullopt;
    // Build counts the empty squares of its grid in maxTiles but stores no tile for them, so fewer
    // tiles than maxTiles is normal; none at all, or more, is not.
    if (tiles == 0 || static_cast<int>(tiles) > data.maxTiles) return std::nullopt;
    data.tiles.resize(tiles);
    for (std::vector<unsigned char>& tile : data.tiles) {
        std::uint32_t size = 0;
        if (!in.Get(size) || size == 0 || !in.Bytes(tile, size)) return std::nullopt;
    }
    if (in.Left() != 0) return std::nullopt;
    // Not stored in the file: Make writes successful bakes only.
    baked.result.ok = true;
    return baked;
}

std::optional<NavBakeCache::Baked> ReadFile(const std::filesystem::path& file, std::uint64_t key) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing file ends here as an ordinary miss, with no exception, because file_size was given
    // an error code.
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return Decode(key, bytes);
}

// Written beside its place and renamed into it, so that another run reading the folder sees
// the whole file or none. A folder that cannot be written only costs the next run a bake.
void WriteFile(const std::filesystem::path& folder, const std::filesystem::path& file,
               const std::vector<unsigned char>& bytes, std::size_t filesKept) {
    // Together with the process id this gives each write its own temporary name, across threads as
    // well as processes.
    static std::atomic<unsigned> serial{0};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return;
    std::filesystem::path part = file;
    std::string suffix = ".";
    suffix.append(std::to_string(getpid())).append("-").append(std::to_string(serial++)).append(".part");
    part += suffix;
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out ||
            !out.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size())) ||
            !out.flush()) {
            out.close();
            std::filesystem::remove(part, error);
            return;
        }
    }
    std::filesystem::rename(part, file, error);
    if (error) {
        std::filesystem::remove(part, error);
        return;
    }
    // The oldest files go once there are more than filesKept: levels no longer played.
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Temporary files end in .part, so they are neither counted nor removed here.
        if (entry.path().extension() == ".navmesh")
            kept.emplace_back(entry.last_write_time(error), entry.path());
    }
    if (kept.size() <= filesKept) return;
    std::sort(kept.begin(), kept.end());
    // Sorted by time, the oldest come first: with 18 files and 16 to keep, indices 0 and 1 go. The
    // file just written is spared even if its timestamp puts it among them.
    for (std::size_t i = 0; i + filesKept < kept.size(); ++i) {
        if (kept[i].second != file) std::filesystem::remove(kept[i].second, error);
    }
}

// The file that holds key's mesh in folder.
std::filesystem::path FileFor(const std::filesystem::path& folder, std::uint64_t key) {
    char name[32];
    // 16 hex digits, 8 characters of extension and the terminator take 25 of the 32 bytes.
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(key));
    return folder / name;
}

std::mutex defaultFolderMutex;
std::filesystem::path defaultFolder;
std::filesystem::path defaultShipped;
}  // namespace

// Reaches only caches constructed afterwards, because the constructor copies both folders.
void NavBakeCache::SetDefaultFolders(std::filesystem::path folder, std::filesystem::path shipped) {
    const std::lock_guard lock(defaultFolderMutex);
    defaultFolder = std::move(folder);
    defaultShipped = std::move(shipped);
}

NavBakeCache::NavBakeCache() {
    const std::lock_guard lock(defaultFolderMutex);
    folder_ = defaultFolder;
    shipped_ = defaultShipped;
}

void NavBakeCache::SetShippedFolder(std::filesystem::path shipped) {
    const std::lock_guard lock(mutex_);
    shipped_ = std::move(shipped);
}

std::size_t NavBakeCache::FilesRead() {
    const std::lock_guard lock(mutex_);
    return filesRead_;
}

void NavBakeCache::SetFolder(std::filesystem::path folder) {
    const std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

std::filesystem::path NavBakeCache::Folder() {
    const std::lock_guard lock(mutex_);
    return folder_;
}

NavBakeCache::Baked NavBakeCache::Make(const NavMeshBuilder& builder, const NavBakeSettings& settings,
                                       std::uint64_t key) {
    std::filesystem::path folder;
    std::filesystem::path shipped;
    {
        // The folders are copied so that the lock can be dropped before the slow work; a SetFolder
        // during a bake counts from the next Make.
        const std::lock_guard lock(mutex_);
        folder = folder_;
        shipped = shipped_;
    }
    const std::filesystem::path file = folder.empty() ? std::filesystem::path{} : FileFor(folder, key);
    for (const std::filesystem::path& place : {shipped.empty() ? shipped : FileFor(shipped, key), file}) {
        if (place.empty()) continue;
        if (std::optional<Baked> kept = ReadFile(place, key)) {
            const std::lock_guard lock(mutex_);
            // The lock is taken again just for the counter.
            ++filesRead_;
            return std::move(*kept);
        }
    }
    Baked baked;
    baked.result = builder.Build(settings, baked.data);
    // A failed bake is not written, so a later run tries it again.
    if (!folder.empty() && baked.result) WriteFile(folder, file, Encode(key, baked), kFilesKept);
    return baked;
}

void NavBakeCache::Bake(const NavMeshBuilder& builder, const NavBakeSettings& settings) {
    const std::uint64_t key = builder.InputKey(settings);
    // Runs before the lock is taken: Make locks the same mutex, which is not recursive.
    Baked baked = Make(builder, settings, key);
    const std::lock_guard lock(mutex_);
    // An old entry of the same key goes first, so that replacing it pushes out no other: with A
    // and B kept, baking A again leaves B and the new A.
    std::erase_if(baked_, [key](const auto& entry) { return entry.first == key; });
    // New entries are appended, so the front is the oldest.
    if (baked_.size() >= kKept) baked_.erase(baked_.begin());
    baked_.emplace_back(key, std::move(baked));
}

std::optional<NavBakeCache::Baked> NavBakeCache::Take(std::uint64_t key) {
    const std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(baked_.begin(), baked_.end(), [key](const auto& entry) { return entry.first == key; });
    if (found == baked_.end()) return std::nullopt;
    // Moved out and then erased, so a second Take of the key finds nothing unless it was baked
    // again.
    Baked baked = std::move(found->second);
    baked_.erase(found);
    return baked;
}

std::size_t NavBakeCache::Size() {
    const std::lock_guard lock(mutex_);
    return baked_.size();
}

}  // namespace engine
