#include "engine/nav/NavBakeCache.h"

#include <algorithm>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

void NavBakeCache::Bake(const NavMeshBuilder& builder, const NavBakeSettings& settings) {
    const std::uint64_t key = builder.InputKey(settings);
    Baked baked;
    baked.result = builder.Build(settings, baked.data);
    const std::lock_guard lock(mutex_);
    std::erase_if(baked_, [key](const auto& entry) { return entry.first == key; });
    if (baked_.size() >= kKept) baked_.erase(baked_.begin());
    baked_.emplace_back(key, std::move(baked));
}

std::optional<NavBakeCache::Baked> NavBakeCache::Take(std::uint64_t key) {
    const std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(baked_.begin(), baked_.end(), [key](const auto& entry) { return entry.first == key; });
    if (found == baked_.end()) return std::nullopt;
    Baked baked = std::move(found->second);
    baked_.erase(found);
    return baked;
}

std::size_t NavBakeCache::Size() {
    const std::lock_guard lock(mutex_);
    return baked_.size();
}

}  // namespace engine
