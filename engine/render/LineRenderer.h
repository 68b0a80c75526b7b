#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class FieldBuilder;

// A flat ribbon through its points that turns to face the camera. The texture runs once along
// the whole line (u from 0 at the first point to 1 at the last) and once across it (v 0..1), so
// the material's texture scale tiles it and its offset scrolls it.
class LineRenderer : public ComponentOf<LineRenderer> {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other) = default;

    std::vector<Vec3> positions;  // default two: (0, 0, 0) and (0, 0, 1)
    bool useWorldSpace = true;    // false: points are in the object's own axes
    float startWidth = 0.1f;      // metres
    float endWidth = 0.1f;
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the material's colour
    Vec4 endColor{1.0f, 1.0f, 1.0f, 1.0f};
    Material material;  // additive, by default

    std::size_t PositionCount() const { return positions.size(); }
    // Index past the end throws std::out_of_range.
    void SetPosition(std::size_t index, const Vec3& position) { positions.at(index) = position; }
    Vec3 GetPosition(std::size_t index) const { return positions.at(index); }
    // The points in world space, as drawn.
    std::vector<Vec3> WorldPositions() const;

    static void DeclareFields(FieldBuilder<LineRenderer>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
