/*
 * Walks the objects under a root and replaces each mesh that equals an earlier one with that
 * earlier instance. The list of kept meshes lasts between calls, so roots passed to the same
 * MeshSharing share with each other, and the list keeps those meshes alive.
 */
#include "game/content/MeshSharing.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

bool SameVertex(const engine::MeshVertex& a, const engine::MeshVertex& b) {
    return a.position == b.position && a.normal == b.normal && a.uv == b.uv;
}

bool SameMesh(const engine::Mesh& a, const engine::Mesh& b) {
    return a.Name() == b.Name() && a.Indices() == b.Indices() &&
           std::equal(a.Vertices().begin(), a.Vertices().end(), b.Vertices().begin(), b.Vertices().end(),
                      SameVertex);
}

}  // namespace

void MeshSharing::Share(engine::SceneObject& root) {
    root.VisitSubtree([this](engine::SceneObject& object) {
        for (engine::MeshRenderer* renderer : object.GetComponents<engine::MeshRenderer>()) {
            // SameMesh dereferences both meshes, so a null one must neither be compared nor enter
            // seen_.
            if (!renderer->mesh) continue;
            // The pointer test comes first, so a kept mesh matches itself without a vertex
            // comparison.
            const auto same = std::find_if(seen_.begin(), seen_.end(), [&](const auto& mesh) {
                return mesh == renderer->mesh || SameMesh(*mesh, *renderer->mesh);
            });
            if (same == seen_.end()) {
                seen_.push_back(renderer->mesh);
            } else {
                renderer->mesh = *same;
            }
        }
        return true;
    });
}

}  // namespace game
