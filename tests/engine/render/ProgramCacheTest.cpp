/*
 * Checks that a linked shader program is stored on disk, reused from there, and built again from
 * its sources when the stored file is unusable. The fixture points ProgramCache at an empty
 * folder, and BuildFromCache builds one fixed program and tells whether it came from that folder.
 * Calls therefore come in pairs: the first stores, the second reuses.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine::testing {
namespace {

class ProgramCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A folder per test: ctest runs the tests side by side, and one's clean-up must not
        // empty the other's cache.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("kelm_program_cache_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The name is the same on each run, so leftovers of an earlier one could turn an expected
        // miss into a hit.
        std::filesystem::remove_all(folder);
        ProgramCache::SetFolder(folder);
    }
    void TearDown() override {
        // The cache is switched off before its folder goes away.
        ProgramCache::SetFolder({});
        std::filesystem::remove_all(folder);
    }

    // The one file the cache holds.
    std::filesystem::path File() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        // The expectation above does not stop the test, so an empty folder must not lead to
        // front() on an empty vector.
        return files.empty() ? std::filesystem::path() : files.front();
    }

    // Builds the program and checks that it is a working one, wherever it came from.
    bool BuildFromCache() {
        // The look is the same on each call, which is what lets a second call find what the first
        // one stored.
        const ShaderProgram program(ShaderSources::Mesh(Shading::Toon, true));
        // A location of -1 means the uniform is not in the program, so a program restored from its
        // binary must resolve its names too.
        EXPECT_NE(program.Uniform("uViewProj"), -1);
        EXPECT_NE(program.Uniform("uTexture"), -1);
        program.Use();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return program.FromCache();
    }

    std::filesystem::path folder;
};

TEST_F(ProgramCacheTest, AProgramLinkedOnceLinksFromItsBinaryNextTimeAndDrawsTheSame) {
    AddBox(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    const Image first = Frame();
    // The frame above has built the programs of its own scene, but this textured look is not among
    // them.
    EXPECT_FALSE(BuildFromCache()) << "nothing stored yet";
    EXPECT_TRUE(BuildFromCache());

    // A new context, as the next run has: the programs of its first frame come from the cache.
    window.Close();
    window.Open(WindowSettings{.width = kWidth, .height = kHeight, .vsync = false, .offscreen = true});
    const Image again = Frame();
    EXPECT_TRUE(again.rgba == first.rgba) << "a program from its binary draws the same picture";
    EXPECT_TRUE(BuildFromCache());

    ProgramCache::SetFolder({});
    EXPECT_FALSE(BuildFromCache()) << "the cache is off";
}

TEST_F(ProgramCacheTest, ADamagedOrForeignFileIsIgnoredAndWrittenAnew) {
    EXPECT_FALSE(BuildFromCache());
    const std::filesystem::path file = File();
    std::vector<char> good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The changes below rely on this size: cutting to 10 bytes must shorten the file, and the
    // seventh byte from the end must lie past the 24-byte header.
    ASSERT_GT(good.size(), 64u);
    const auto damage = [&](auto change) {
        // Starts from the good bytes each time, so the damages do not add up.
        std::vector<char> bytes = good;
        change(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    const struct {
        const char* what;
        void (*change)(std::vector<char>&);
    } cases[] = {
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"shorter than its header", [](std::vector<char>& b) { b.resize(10); }},
        {"a byte of the binary changed", [](std::vector<char>& b) { b[b.size() - 7] ^= 0x5a; }},
        {"another magic", [](std::vector<char>& b) { b[0] = 'X'; }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        // Header and checksum in order around bytes the driver cannot use: it refuses them.
        {"bytes the driver refuses",
         [](std::vector<char>& b) {
             // The first 16 bytes stay as they were; only the body and its checksum change.
             constexpr std::size_t kHeader = 24;
             for (std::size_t i = kHeader; i < b.size(); ++i) b[i] = static_cast<char>(i * 31);
             // A 64-bit FNV-1a hash over the body alone, from byte 24 to the end.
             std::uint64_t hash = 14695981039346656037ull;
             for (std::size_t i = kHeader; i < b.size(); ++i)
                 hash = (hash ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
             // The checksum fills bytes 16 to 23, the last eight of the header.
             std::memcpy(b.data() + 16, &hash, sizeof hash);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        damage(c.change);
        EXPECT_FALSE(BuildFromCache()) << "a damaged file is never trusted";
        EXPECT_TRUE(BuildFromCache()) << "and the program built from its sources replaced it";
    }
}

}  // namespace
}  // namespace engine::testing
