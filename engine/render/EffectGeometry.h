#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class BlobShadow;
class LineRenderer;
class ParticleSystem;
class TrailRenderer;
struct FrameView;

// One corner of a streamed effect triangle, in world space.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

// Builds the camera-facing triangles of effects on the CPU; each call appends to out.
class EffectGeometry {
public:
    // A soft disc on the ground under each shadow's object.
    static void Shadows(const std::vector<BlobShadow*>& shadows, std::vector<EffectVertex>& out);
    // The effect's particles as quads; alpha-blended effects back to front.
    static void Particles(const ParticleSystem& effect, const FrameView& view,
                          std::vector<EffectVertex>& out);
    // A ribbon through the line's points, u 0..1 along its length.
    static void Line(const LineRenderer& line, const Vec3& eye, std::vector<EffectVertex>& out);
    // A ribbon through the trail's points younger than its time, newest (u = 0) first; now is
    // the game time in seconds.
    static void Trail(const TrailRenderer& trail, double now, const Vec3& eye,
                      std::vector<EffectVertex>& out);
};

}  // namespace engine
