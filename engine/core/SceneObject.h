#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceId.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A node of the scene graph: name, tag, layer, active flag, transform and components.
// Live objects belong to a world and get lifecycle calls; template objects (negative ids)
// are stored hierarchies that only serve as sources for World::Instantiate.
class SceneObject {
public:
    SceneObject(World& world, std::string name, InstanceId id, bool isTemplate);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    // True when the tag contains word, the test trigger contacts use ("PlayerWeapon" matches "Player").
    bool TagContains(std::string_view word) const { return tag_.find(word) != std::string::npos; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);  // 0 to 31

    InstanceId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    bool IsTemplate() const { return isTemplate_; }
    // False from the moment it or an ancestor is destroyed.
    bool IsAlive() const { return !destroyed_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Survives LoadNow and background loads; roots only (a child follows its root).
    void SetSurvivesSceneLoad(bool survives = true) { survivesSceneLoad_ = survives; }
    bool SurvivesSceneLoad() const;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    SceneObject* Parent() const;
    SceneObject& Root();
    // A descendant by path of names, "Hand/Hammer".
    SceneObject* FindChild(std::string_view path) const;
    // A new child object at the parent's pose.
    SceneObject& CreateChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // First component of type T (or derived), alive ones only.
    template <class T>
    T* GetComponent() const {
        for (auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->destroyed_) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->destroyed_) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitSubtree([&](SceneObject& object) {
            if (found == nullptr && (includeInactive || object.ActiveInHierarchy()))
                found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        VisitSubtree([&](SceneObject& object) {
            if (includeInactive || object.ActiveInHierarchy()) {
                for (T* component : object.GetComponents<T>()) found.push_back(component);
            }
            return true;
        });
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() {
        for (SceneObject* object = this; object != nullptr; object = object->Parent()) {
            if (T* component = object->GetComponent<T>()) return component;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInRoot() {
        return Root().GetComponent<T>();
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls visit(object) on this object and every descendant, depth first, until visit returns false.
    template <class Visit>
    bool VisitSubtree(Visit&& visit) {
        if (!visit(*this)) return false;
        for (Transform* child : transform_.Children()) {
            if (!child->Owner().VisitSubtree(visit)) return false;
        }
        return true;
    }

private:
    friend class World;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    InstanceId id_;
    bool isTemplate_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept by the world; always false for templates
    bool destroyed_ = false;
    bool survivesSceneLoad_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // Templates own their children here; live objects are owned by the world.
    std::vector<std::unique_ptr<SceneObject>> templateChildren_;
};

}  // namespace engine
