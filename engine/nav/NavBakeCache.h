#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/nav/NavBakeResult.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshBuilder;

// Meshes baked ahead of the bake that wants them, by the key of their input
// (NavMeshBuilder::InputKey): a scene's background preparation bakes the level it will build, and
// the surface's Bake() at the start of the scene takes that mesh instead of baking, when what it
// gathered has the same key. Safe from any thread. Holds a few meshes; the oldest goes first.
//
// With a folder (SetFolder), good meshes also outlive the run there, one file per key, and a
// bake whose key has a file reads it instead of baking: a returning player's level starts
// without Recast. A file that is cut short, damaged, of another format or another key is never
// used; the bake runs and writes it anew. A shipped folder (SetShippedFolder) holds meshes made
// with the program, read first and never written: a first run of a shipped level starts
// without Recast too.
class NavBakeCache {
public:
    struct Baked {
        NavMeshData data;
        NavBakeResult result;
    };

    // Takes the folders SetDefaultFolders gave last.
    NavBakeCache();

    // The folders of every cache made from now on (the program's, set once at start-up); empty
    // (until they are set): none.
    static void SetDefaultFolders(std::filesystem::path folder, std::filesystem::path shipped);
    // Where meshes are kept between runs; empty: nowhere.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path Folder();
    // Where meshes made with the program are read from, before the folder; empty: nowhere.
    void SetShippedFolder(std::filesystem::path shipped);
    // How many meshes Make has read from a file rather than baked.
    std::size_t FilesRead();

    // Bakes builder's input now (or reads it from the folder) and keeps the result, a failed one
    // too, under its key.
    void Bake(const NavMeshBuilder& builder, const NavBakeSettings& settings);
    // Builder's mesh from the folder when a good file of key (builder.InputKey(settings)) is
    // there; otherwise baked now, and written there when the bake succeeds. Keeps nothing in memory.
    Baked Make(const NavMeshBuilder& builder, const NavBakeSettings& settings, std::uint64_t key);
    // The mesh kept under key, handed over once; nothing when none is kept.
    std::optional<Baked> Take(std::uint64_t key);
    // How many meshes wait to be taken.
    std::size_t Size();

private:
    static constexpr std::size_t kKept = 2;
    // Files left in the folder after a write: one a level, and room for a few more.
    static constexpr std::size_t kFilesKept = 16;
    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, Baked>> baked_;
    std::filesystem::path folder_;
    std::filesystem::path shipped_;
    std::size_t filesRead_ = 0;
};

}  // namespace engine
