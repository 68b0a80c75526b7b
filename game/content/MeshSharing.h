#pragma once

#include <memory>
#include <vector>

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace game {

// Content names a primitive by its parameters ("box", {"primitive": "cylinder", ...}) and the
// loader makes a mesh for every mention, so a character of seventy parts would hold seventy
// meshes, and the renderer, which draws renderers of one mesh as instances of one call, would
// make seventy draws of it. Share() makes every mesh renderer under a root whose mesh equals one
// seen before (same name, vertices and triangles) use that one instead.
class MeshSharing {
public:
    void Share(engine::SceneObject& root);
    std::size_t DistinctMeshes() const { return seen_.size(); }

private:
    std::vector<std::shared_ptr<const engine::Mesh>> seen_;
};

}  // namespace game
