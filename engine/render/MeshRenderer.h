#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class FieldBuilder;
class Mesh;

// Draws a mesh with a material at its object's world pose, while enabled and active.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material)
        : mesh(std::move(mesh)), material(std::move(material)) {}
    MeshRenderer(const MeshRenderer& other) = default;

    std::shared_ptr<const Mesh> mesh;  // null draws nothing
    Material material;

    static void DeclareFields(FieldBuilder<MeshRenderer>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
