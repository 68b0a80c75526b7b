#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

namespace game {

// A pool of reusable scene objects made from templates. A request returns a free (inactive in
// the hierarchy) object made earlier from the template, or makes a new one; a caller hands an
// object back by deactivating it (returnPooler). Each object the pool makes is named its own
// name followed by the decimal id of its template ("Arrow-12"), and a listed object belongs to
// a template when its name contains that text. Requests walk the whole list: meant for a few
// dozen objects. Listed objects that someone else destroyed are skipped.
class Pooler : public engine::BehaviourOf<Pooler> {
public:
    // The pool most recently created (no check for an earlier one); dead pools read as null.
    static engine::Ref<Pooler> Instance;

    // Every object the pool made and still lists, in creation order, in use or free.
    std::vector<engine::Ref<engine::SceneObject>> pooledObjects;

    // An object of template `obj`. A reused one is activated only when `active` is true and
    // keeps its pose; a new one is made at the origin with the template's rotation, at the
    // scene root, activated when `active` is true and otherwise keeping the template's flag.
    engine::SceneObject& GetPooledObject(const engine::SceneObject& obj, bool active);
    // An object of template `obj` placed at world position `pos` with `quaternion`, always active.
    engine::SceneObject& GetPooledObject(const engine::SceneObject& obj, const engine::Vec3& pos,
                                         const engine::Quat& quaternion);
    // Deactivates `obj`; with `parent`, also makes it a child of the pool's object, keeping its
    // world pose.
    void returnPooler(engine::SceneObject& obj, bool parent);
    // Takes the first listing of `obj` off the list without destroying it; nothing when unlisted.
    void removeObject(const engine::SceneObject& obj);
    // Destroys every listed object and empties the list.
    void ClearPooledObject();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::SceneObject* FindFree(const engine::SceneObject& obj);
    engine::SceneObject& createObject(const engine::SceneObject& obj, bool active);
    engine::SceneObject& createObject(const engine::SceneObject& obj, const engine::Vec3& pos,
                                      const engine::Quat& quaternion);
    engine::SceneObject& Make(const engine::SceneObject& obj);
};

}  // namespace game
