#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nav/NavBakeCache.h"
#include "tests/engine/nav/NavFixture.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine::test {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// The floor's mesh kept in a folder of the navigation's bake cache.
class NavBakeCacheTest : public NavFixture {
protected:
    NavBakeCacheTest() { nav.BakeCache()->SetFolder(folder); }

    // Bakes, and returns the mesh's hash; the bake must work.
    std::uint64_t Baked() {
        const NavBakeResult result = surface->Bake();
        EXPECT_TRUE(result) << result.error;
        EXPECT_GT(result.polygons, 0);
        return nav.MeshHash();
    }

    kelm_test::TempFolder temp;
    std::filesystem::path folder = temp.Path() / "navmesh";
};

TEST_F(NavBakeCacheTest, AMeshIsWrittenOnceAndTheNextBakeOfTheSameGeometryReadsIt) {
    const std::uint64_t mesh = Baked();
    const auto files = Files(folder);
    ASSERT_EQ(files.size(), 1u);
    // A rewrite would give the file the time of now.
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(files[0], long_ago);
    const Bytes written = Read(files[0]);

    EXPECT_EQ(Baked(), mesh);
    EXPECT_EQ(std::filesystem::last_write_time(files[0]), long_ago) << "read, not baked and written again";
    EXPECT_EQ(Read(files[0]), written);
    EXPECT_EQ(Files(folder).size(), 1u);

    // Other geometry has its own file; the first one stays.
    SceneObject& wall = AddBox("Wall", {0, 1.5f, 0}, {1, 3, 16});
    EXPECT_NE(Baked(), mesh);
    EXPECT_EQ(Files(folder).size(), 2u);
    world.Destroy(wall);
    Step();
    EXPECT_EQ(Baked(), mesh);
}

// Whatever is wrong with the file, the bake makes the mesh it would make without it and puts
// a good file in its place.
TEST_F(NavBakeCacheTest, AFileCutShortDamagedStaleOrOfAnotherMeshIsPassedOverAndWrittenAnew) {
    const std::uint64_t mesh = Baked();
    ASSERT_EQ(Files(folder).size(), 1u);
    const std::filesystem::path file = Files(folder)[0];
    const Bytes good = Read(file);
    ASSERT_GT(good.size(), 100u);

    SceneObject& wall = AddBox("Wall", {0, 1.5f, 0}, {1, 3, 16});
    Baked();
    world.Destroy(wall);
    Step();
    Bytes other;
    for (const auto& path : Files(folder)) {
        if (path != file) other = Read(path);
    }
    ASSERT_FALSE(other.empty());

    // The file's hash of itself, made anew after a change, so that only the later checks can refuse it.
    const auto resealed = [](Bytes bytes) {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
        std::memcpy(bytes.data() + bytes.size() - 8, &hash, 8);
        return bytes;
    };
    struct Damage {
        const char* what;
        std::function<Bytes()> bytes;
    };
    const std::vector<Damage> damages = {
        {"empty", [] { return Bytes{}; }},
        {"cut short", [&] { return Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)); }},
        {"one byte of a tile changed",
         [&] {
             Bytes bytes = good;
             bytes[bytes.size() / 2] ^= 0x10;
             return bytes;
         }},
        {"bytes after its end",
         [&] {
             Bytes bytes = good;
             bytes.insert(bytes.end(), 8, 0);
             return bytes;
         }},
        {"another geometry's mesh", [&] { return other; }},
        {"of an older format",
         [&] {
             Bytes bytes = good;
             bytes[8] ^= 1;  // the format, after the magic
             return resealed(bytes);
         }},
        {"a tile said to run past the end",
         [&] {
             Bytes bytes = good;
             // The first tile's size, after the magic, format, key, four floats and five counts.
             bytes[8 + 4 + 8 + 16 + 20 + 2] ^= 0x40;
             return resealed(bytes);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Write(file, damage.bytes());
        EXPECT_EQ(Baked(), mesh);
        EXPECT_EQ(Read(file), good);
    }
}

// The shipped folder is read before the data folder and never written; a bad file there is
// passed over like one in the data folder.
TEST_F(NavBakeCacheTest, AShippedMeshIsReadFirstAndTheShippedFolderNeverWritten) {
    const std::uint64_t mesh = Baked();
    const std::filesystem::path shipped = temp.Path() / "shipped";
    std::filesystem::rename(folder, shipped);
    nav.BakeCache()->SetShippedFolder(shipped);
    const std::size_t read = nav.BakeCache()->FilesRead();
    EXPECT_EQ(Baked(), mesh);
    EXPECT_EQ(nav.BakeCache()->FilesRead(), read + 1);
    EXPECT_TRUE(Files(folder).empty()) << "read from the shipped folder, nothing written";

    const std::filesystem::path file = Files(shipped).at(0);
    const Bytes good = Read(file);
    Write(file, Bytes(good.begin(), good.end() - 1));
    EXPECT_EQ(Baked(), mesh);
    EXPECT_EQ(nav.BakeCache()->FilesRead(), read + 1);
    EXPECT_EQ(Read(file).size(), good.size() - 1) << "the shipped file stays as it is";
    ASSERT_EQ(Files(folder).size(), 1u);
    EXPECT_EQ(Read(Files(folder)[0]), good) << "the bake is kept in the data folder";
}

TEST_F(NavBakeCacheTest, AFailedBakeWritesNothingAndAFolderThatCannotBeWrittenOnlyCostsTheBake) {
    surface->walkableLayers = 0;
    EXPECT_FALSE(surface->Bake());
    EXPECT_TRUE(Files(folder).empty());

    surface->walkableLayers = 0xFFFFFFFFu;
    Write(folder, {1, 2, 3});  // a file where the folder should be
    const std::uint64_t mesh = Baked();
    std::filesystem::remove(folder);
    EXPECT_EQ(Baked(), mesh);
    EXPECT_EQ(Files(folder).size(), 1u);
}

}  // namespace
}  // namespace engine::test
