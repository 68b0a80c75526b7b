#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

template <class T>
class FieldBuilder;
class Transform;

// Keeps its object (a camera) behind and above a target, following smoothly in LateUpdate,
// after everything has moved, and looking at a point above the target. While it is enabled,
// the target's drawn parts show as a flat tint through whatever opaque surface hides them (a
// tree, a rock, a cliff, a big enemy), so the player never loses the followed character.
class CameraFollow : public BehaviourOf<CameraFollow> {
public:
    Ref<Transform> target;
    Vec3 offset{0.0f, 7.0f, -8.0f};     // metres from the target, in world axes
    Vec3 lookOffset{0.0f, 1.0f, 0.0f};  // the point looked at, from the target
    float smoothTime = 0.2f;            // seconds to catch up; 0 snaps
    // Straight RGBA of the target's silhouette where something hides it; alpha 0 shows none.
    Vec4 silhouette{0.45f, 0.78f, 1.0f, 0.6f};

    // Moves to the target's pose at once (after a teleport or at the start of a scene).
    void Snap();

    static void DeclareFields(FieldBuilder<CameraFollow>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    Vec3 velocity_{0.0f};
};

}  // namespace engine
