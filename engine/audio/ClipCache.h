#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class SoundClip;

// Clips by name: those added, else the clip file "<name>.wav" of the clip folder, kept from the
// first time it is asked for. A clip of a file reads it at its first use (SoundClip::FromFile).
// Safe from any thread, so that a background scene preparation can read the files a scene will
// play before the scene is built; when two threads ask for a new name at once, both get one clip.
class ClipCache {
public:
    explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path Folder() const;
    void SetFolder(std::filesystem::path folder);

    // Only these names are read from the folder from now on (the sounds the content's recipes
    // make), so that a clip whose recipe is gone is unknown even while an old file of it lies
    // in the folder. Added clips are not limited.
    void LimitFilesTo(std::set<std::string, std::less<>> names);
    // Whether a name may be read from the folder.
    bool MayRead(std::string_view name) const;

    // A later clip of the same name replaces the earlier one.
    void Add(std::shared_ptr<const SoundClip> clip);
    // Null when the name is neither added nor a file of the clip folder. A file that cannot be
    // read plays silent, and standard error says once which file and why, when it is first used.
    std::shared_ptr<const SoundClip> Find(std::string_view name);

private:
    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
    std::optional<std::set<std::string, std::less<>>> readable_;  // none: every file
};

}  // namespace engine
