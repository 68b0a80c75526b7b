/*
 * Keeps the objects in a vector, in the order they were added, with a map from id to vector
 * position beside it, so a lookup by id doesn't disturb stream order.
 */
#include "engine/serial/NrbfDocument.h"

namespace engine {

const NrbfObject* NrbfDocument::Find(std::int32_t id) const {
    const auto found = index_.find(id);
    // The pointer goes into the vector's storage, so a later AddObject may invalidate it.
    return found == index_.end() ? nullptr : &objects_[found->second];
}

const NrbfObject* NrbfDocument::Resolve(const NrbfValue& value) const {
    return value.IsReference() ? Find(value.ReferenceId()) : nullptr;
}

std::string_view NrbfDocument::LibraryName(std::int32_t libraryId) const {
    const auto found = libraries_.find(libraryId);
    return found == libraries_.end() ? std::string_view{} : std::string_view{found->second};
}

bool NrbfDocument::AddObject(NrbfObject object) {
    // The size before the push is the new object's index; a taken id changes nothing.
    if (!index_.emplace(object.id, objects_.size()).second) return false;
    objects_.push_back(std::move(object));
    return true;
}

bool NrbfDocument::AddLibrary(std::int32_t libraryId, std::string name) {
    return libraries_.emplace(libraryId, std::move(name)).second;
}

}  // namespace engine
