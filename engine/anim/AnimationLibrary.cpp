/*
 * Loads controllers and clips on first request and hands out the shared copy afterwards. Both
 * caches are keyed by the resolved, normalized path, so different spellings of a path meet in one
 * entry. Public methods lock the mutex and call each other while holding it, which is why it is
 * recursive.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"

namespace engine {

// Starts at the engine's asset root, so one setting moves every content file.
AnimationLibrary::AnimationLibrary() : root_(AssetRoot()) {}

void AnimationLibrary::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
}

std::filesystem::path AnimationLibrary::Root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

std::filesystem::path AnimationLibrary::Resolve(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const std::filesystem::path given(path);
    // Normalizing works on the text alone, so links on disk are not followed.
    return (given.is_absolute() ? given : root_ / given).lexically_normal();
}

std::shared_ptr<const AnimationController> AnimationLibrary::Controller(const std::string& path) {
    std::lock_guard lock(mutex_);
    const std::filesystem::path file = Resolve(path);
    if (auto known = controllers_.find(file.string()); known != controllers_.end()) return known->second;
    const Json document = ContentLoader::ReadJson(file);
    const std::filesystem::path folder = file.parent_path();
    auto controller =
        AnimationController::FromJson(document, file.string(), [&](const std::string& reference) {
            // Returning null for a missing file lets FromJson report the fault at the state that
            // names the clip.
            const std::filesystem::path clipFile = (folder / reference).lexically_normal();
            return std::filesystem::exists(clipFile) ? ClipAt(clipFile) : nullptr;
        });
    // Reached only after a successful read, so a faulty file is tried again on the next call.
    controllers_.emplace(file.string(), controller);
    return controller;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& path) {
    std::lock_guard lock(mutex_);
    return ClipAt(Resolve(path));
}

// Expects the mutex to be held and the path to be normalized already, since it is used as the key
// unchanged.
std::shared_ptr<const AnimationClip> AnimationLibrary::ClipAt(const std::filesystem::path& file) {
    if (auto known = clips_.find(file.string()); known != clips_.end()) return known->second;
    std::shared_ptr<const AnimationClip> clip =
        AnimationClip::FromJson(ContentLoader::ReadJson(file), file.string());
    clips_.emplace(file.string(), clip);
    return clip;
}

void AnimationLibrary::Clear() {
    std::lock_guard lock(mutex_);
    controllers_.clear();
    clips_.clear();
}

}  // namespace engine
