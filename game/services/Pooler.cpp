/*
 * Reuses scene objects by searching a list for an inactive one whose name carries the template's
 * id. Both request methods try FindFree first and fall back to createObject, which builds through
 * Make and lists the result. No separate in-use mark exists: the active state alone decides
 * whether an object is free.
 */
#include "game/services/Pooler.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"

namespace game {

engine::Ref<Pooler> Pooler::Instance;

void Pooler::OnCreate() {
    Instance = this;
    pooledObjects.clear();
}

void Pooler::OnDestroy() {
    // Ids start afresh in every world: a stale reference must not outlive its world.
    if (Instance.Raw() == this) Instance = {};
}

// Relies on the id that Make puts in the name, so renaming a pooled object can stop it from being
// found. An object under an inactive parent also counts as free.
engine::SceneObject* Pooler::FindFree(const engine::SceneObject& obj) {
    const std::string id = std::to_string(obj.Id());
    for (const auto& entry : pooledObjects) {
        // An entry destroyed by someone else stays listed but is never handed out again.
        engine::SceneObject* object = entry.Get();
        if (object != nullptr && object->Name().find(id) != std::string::npos &&
            !object->ActiveInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

engine::SceneObject& Pooler::GetPooledObject(const engine::SceneObject& obj, bool active) {
    if (engine::SceneObject* free = FindFree(obj)) {
        // Without active, the object is handed out still inactive. Until the caller activates it,
        // the next request for the template can return the same one.
        if (active) free->SetActive(true);
        return *free;
    }
    return createObject(obj, active);
}

engine::SceneObject& Pooler::GetPooledObject(const engine::SceneObject& obj, const engine::Vec3& pos,
                                             const engine::Quat& quaternion) {
    if (engine::SceneObject* free = FindFree(obj)) {
        // The pose is set before activation, so the object never becomes active at its previous
        // place.
        free->GetTransform().SetPosition(pos);
        free->GetTransform().SetRotation(quaternion);
        free->SetActive(true);
        return *free;
    }
    return createObject(obj, pos, quaternion);
}

engine::SceneObject& Pooler::Make(const engine::SceneObject& obj) {
    engine::SceneObject& made =
        GetWorld().Instantiate(obj, engine::Vec3{0.0f}, obj.GetTransform().Rotation());
    // This suffix is what FindFree searches for; without it no object would be reused.
    made.SetName(made.Name() + std::to_string(obj.Id()));
    return made;
}

engine::SceneObject& Pooler::createObject(const engine::SceneObject& obj, bool active) {
    engine::SceneObject& made = Make(obj);
    if (active) made.SetActive(true);
    pooledObjects.emplace_back(made);
    return made;
}

engine::SceneObject& Pooler::createObject(const engine::SceneObject& obj, const engine::Vec3& pos,
                                          const engine::Quat& quaternion) {
    engine::SceneObject& made = Make(obj);
    made.GetTransform().SetPosition(pos);
    made.GetTransform().SetRotation(quaternion);
    made.SetActive(true);
    pooledObjects.emplace_back(made);
    return made;
}

// Does not consult the list. Reuse does not undo the parenting, so an object returned with parent
// stays under the pool until someone moves it.
void Pooler::returnPooler(engine::SceneObject& obj, bool parent) {
    obj.SetActive(false);
    if (parent) obj.GetTransform().SetParent(&GetTransform(), true);
}

// From then on the object is the caller's: neither reuse nor ClearPooledObject reaches it.
void Pooler::removeObject(const engine::SceneObject& obj) {
    const auto found = std::find_if(
        pooledObjects.begin(), pooledObjects.end(),
        [&obj](const engine::Ref<engine::SceneObject>& entry) { return entry.Id() == obj.Id(); });
    if (found != pooledObjects.end()) pooledObjects.erase(found);
}

// Objects still in use are destroyed as well, so callers must drop their pointers first.
void Pooler::ClearPooledObject() {
    // The list is emptied too: entries that name destroyed objects serve no later request.
    for (const auto& entry : pooledObjects) {
        if (engine::SceneObject* object = entry.Get()) GetWorld().Destroy(*object);
    }
    pooledObjects.clear();
}

}  // namespace game
