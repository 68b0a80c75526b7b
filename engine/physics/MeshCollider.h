#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

template <class C>
class FieldBuilder;

// A static triangle mesh for environment pieces, in the object's local space (scaled with it).
// The physics world copies the triangles: a mesh assigned anew (other arrays or counts) is
// picked up at the next physics step; after editing vertices in place, disable and enable the
// collider. In content:
//   {"type": "MeshCollider", "mesh": {"vertices": [[0,0,0], ...], "triangles": [0, 1, 2, ...]}}
// A mesh with no triangles, a bad index or only zero-area triangles is a content error.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    TriangleMesh mesh;

    ColliderShape Shape() const override;
    static void DeclareFields(FieldBuilder<MeshCollider>& fields);
};

}  // namespace engine
