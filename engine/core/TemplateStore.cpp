/*
 * Owns the template roots by name and hands out plain pointers to them. A TemplateRef keeps just
 * the name and looks it up at each Get, so it may be made before its template exists.
 */
#include "engine/core/TemplateStore.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

TemplateStore::TemplateStore() = default;
TemplateStore::~TemplateStore() = default;

void TemplateStore::Add(std::unique_ptr<SceneObject> root) {
    if (!root || !root->IsTemplate())
        throw std::logic_error("only template roots go into the template store");
    std::string name = root->Name();
    // A root already stored under this name is destroyed here, which invalidates pointers and
    // references handed out for it.
    templates_[name] = std::move(root);
}

void TemplateStore::Clear() {
    templates_.clear();
}

SceneObject* TemplateStore::Find(std::string_view name) const {
    auto found = templates_.find(name);
    return found == templates_.end() ? nullptr : found->second.get();
}

SceneObject& TemplateStore::Get(std::string_view name) const {
    SceneObject* found = Find(name);
    if (found == nullptr) throw std::out_of_range("no template named \"" + std::string(name) + "\"");
    return *found;
}

SceneObject* TemplateRef::Get() const {
    if (name_.empty() || !World::HasCurrent()) return nullptr;
    return World::Current().Templates().Find(name_);
}

}  // namespace engine
