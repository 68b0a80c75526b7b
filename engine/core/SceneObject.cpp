/*
 * Implements a scene-graph node on top of its Transform and its World. Hierarchy queries go
 * through the transform, which holds the parent and child links, while name, tag and active
 * changes are stored first and then reported, so the world reads the new value.
 */
#include "engine/core/SceneObject.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, InstanceId id, bool isTemplate)
    : world_(&world), name_(std::move(name)), id_(id), isTemplate_(isTemplate), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    world_->OnRenamed(*this);
}

void SceneObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    world_->OnRenamed(*this);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer must be 0 to 31, got " + std::to_string(layer));
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

bool SceneObject::SurvivesSceneLoad() const {
    const SceneObject* object = this;
    while (object->Parent() != nullptr) object = object->Parent();
    // Only the root's flag counts; one set on a child is ignored while it has a parent.
    return object->survivesSceneLoad_;
}

SceneObject* SceneObject::Parent() const {
    Transform* parent = transform_.Parent();
    return parent == nullptr ? nullptr : &parent->Owner();
}

SceneObject& SceneObject::Root() {
    return transform_.Root().Owner();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    Transform* found = transform_.Find(path);
    return found == nullptr ? nullptr : &found->Owner();
}

SceneObject& SceneObject::CreateChild(std::string name) {
    if (!isTemplate_) return world_->CreateObject(std::move(name), this);
    // Template children are owned by their parent's hierarchy: kept alive by the template root.
    auto child = world_->CreateTemplate(std::move(name));
    // Taken before the move empties child; the object itself stays put when templateChildren_
    // grows, so the reference and the transform links hold.
    SceneObject& ref = *child;
    ref.transform_.SetParent(&transform_, false);
    templateChildren_.push_back(std::move(child));
    return ref;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    // A set owner_ marks a component as attached; checking first leaves this object unchanged on a
    // throw.
    if (component->owner_ != nullptr) throw std::logic_error("a component belongs to one object only");
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // The world hears last, once the component has its owner and GetComponent can find it.
    world_->OnComponentAdded(ref);
    return ref;
}

}  // namespace engine
