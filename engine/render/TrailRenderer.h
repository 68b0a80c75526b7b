#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class FieldBuilder;

// A ribbon left behind a moving object: its world position is sampled every frame (after
// movement, in the animation phase), and each point lives `time` seconds of game time. The
// texture runs once along the trail, u = 0 at the object and 1 at the oldest point, so the
// material's texture offset makes the trail stream.
class TrailRenderer : public ComponentOf<TrailRenderer> {
public:
    TrailRenderer();

    float time = 0.5f;               // seconds a point lives, > 0
    float startWidth = 0.2f;         // metres, at the object
    float endWidth = 0.0f;           // at the oldest point
    float minVertexDistance = 0.1f;  // metres moved before a new point is kept
    bool emitting = true;            // false: no new points; old ones still fade
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Material material;  // additive, by default

    struct Point {
        Vec3 position;
        double birth;  // game time
    };
    // Oldest first; the object's current position follows as the head when drawn.
    const std::vector<Point>& Points() const { return *points_; }
    void Clear() { points_->clear(); }

    // Samples the object's position at game time now; called by the renderer each frame.
    void Sample(double now);

    static void DeclareFields(FieldBuilder<TrailRenderer>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A copy starts with no points of its own: it has not moved yet.
    InstanceOnly<std::vector<Point>> points_;
};

}  // namespace engine
