/*
 * Finds clips by name in a map, falling back to files of a folder, with one mutex guarding the
 * map, the folder and the set of readable names. Find lets go of the lock while it checks the
 * disk, so other threads aren't held up.
 */
#include "engine/audio/ClipCache.h"

#include <stdexcept>

#include "engine/audio/SoundClip.h"

namespace engine {

std::filesystem::path ClipCache::Folder() const {
    const std::lock_guard lock(mutex_);
    return folder_;
}

void ClipCache::SetFolder(std::filesystem::path folder) {
    const std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

void ClipCache::LimitFilesTo(std::set<std::string, std::less<>> names) {
    const std::lock_guard lock(mutex_);
    // An empty set shuts out every file, unlike no set at all; clips already in the map are still
    // found.
    readable_ = std::move(names);
}

bool ClipCache::MayRead(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    return !readable_ || readable_->contains(name);
}

void ClipCache::Add(std::shared_ptr<const SoundClip> clip) {
    if (!clip) throw std::invalid_argument("ClipCache::Add: no clip");
    const std::lock_guard lock(mutex_);
    clips_[clip->Name()] = std::move(clip);
}

std::shared_ptr<const SoundClip> ClipCache::Find(std::string_view name) {
    std::filesystem::path file;
    {
        const std::lock_guard lock(mutex_);
        if (auto found = clips_.find(name); found != clips_.end()) return found->second;
        if (!SoundClip::IsFileName(name) || (readable_ && !readable_->contains(name))) return nullptr;
        file = folder_ / SoundClip::FileName(name);
    }
    std::error_code error;
    // With an error code the check doesn't throw: a failure counts as no file. A miss is not
    // remembered.
    if (!std::filesystem::exists(file, error)) return nullptr;
    // Read at its first use (SoundClip::FromFile): a scene names many more clips than it plays.
    std::shared_ptr<const SoundClip> clip = SoundClip::FromFile(std::move(file), std::string(name));
    const std::lock_guard lock(mutex_);
    // Another thread may have added the name meanwhile; emplace then keeps that entry, and both
    // callers share it.
    return clips_.emplace(std::string(name), std::move(clip)).first->second;
}

}  // namespace engine
