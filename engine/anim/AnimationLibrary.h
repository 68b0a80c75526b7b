#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AnimationClip;
class AnimationController;

// Controllers and clips read from files, each read once and shared by every user. Relative
// paths start at the engine's asset root (engine::AssetRoot() when the library is made; SetRoot moves it);
// the clip paths inside a controller file start at that file's folder. Safe to use from a
// background scene load.
class AnimationLibrary {
public:
    AnimationLibrary();

    void SetRoot(std::filesystem::path root);
    std::filesystem::path Root() const;
    std::filesystem::path Resolve(const std::string& path) const;

    // ContentError naming the file and the place of the first fault (the controller's own file,
    // or the clip file that is wrong).
    std::shared_ptr<const AnimationController> Controller(const std::string& path);
    std::shared_ptr<const AnimationClip> Clip(const std::string& path);

    // Forgets every file read so far; users keep what they hold.
    void Clear();

private:
    std::shared_ptr<const AnimationClip> ClipAt(const std::filesystem::path& file);

    std::filesystem::path root_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, std::shared_ptr<const AnimationController>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace engine
