#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// Object templates by name. They live as long as their world, across scene loads.
class TemplateStore {
public:
    TemplateStore();
    ~TemplateStore();

    // Takes a template root (made by World::CreateTemplate). A second template of one name replaces the
    // first.
    void Add(std::unique_ptr<SceneObject> root);
    SceneObject* Find(std::string_view name) const;
    // Find, or std::out_of_range naming the template.
    SceneObject& Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return templates_.size(); }
    void Clear();

private:
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> templates_;
};

// A template named in content, resolved against the current world's store when used.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool IsSet() const { return !name_.empty(); }
    // nullptr when unset or when no template has that name.
    SceneObject* Get() const;

private:
    std::string name_;
};

}  // namespace engine
