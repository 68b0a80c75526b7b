/*
 * Builds world-space triangles for shadows, particles, lines and trails, and appends them to the
 * caller's list. Shadows and particles become quads of two triangles. Lines and trails first
 * reduce their points to a value t from 0 to 1, which grades width and colour before the ribbon is
 * built. Nothing is kept between calls, and a line or trail with fewer than two points adds
 * nothing.
 */
#include "engine/render/EffectGeometry.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FrameView.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// axisU and axisV are half extents, so a quad of size 1 takes axes of length 0.5. The texture's
// top edge (v = 0) lies on the +axisV side. Triangles a b c and a c d share the diagonal from a to
// c.
void Quad(std::vector<EffectVertex>& out, const Vec3& centre, const Vec3& axisU, const Vec3& axisV,
          const Vec4& color) {
    const Vec3 a = centre - axisU - axisV, b = centre - axisU + axisV, c = centre + axisU + axisV,
               d = centre + axisU - axisV;
    out.push_back({a, {0, 1}, color});
    out.push_back({b, {0, 0}, color});
    out.push_back({c, {1, 0}, color});
    out.push_back({a, {0, 1}, color});
    out.push_back({c, {1, 0}, color});
    out.push_back({d, {1, 1}, color});
}

// A camera-facing ribbon through points (world), u along, v across.
void Ribbon(std::vector<EffectVertex>& out, const std::vector<Vec3>& points, const std::vector<float>& u,
            const std::vector<float>& widths, const std::vector<Vec4>& colors, const Vec3& eye) {
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<Vec3> sides(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from its previous to its next neighbour, which
        // averages the bend; the end points have one neighbour and use that single segment.
        const Vec3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        Vec3 side = glm::cross(along, eye - points[i]);
        const float length = glm::length(side);
        // The cross product vanishes when neighbours coincide or the ribbon runs straight at the
        // eye. The width then shrinks to zero there instead of dividing by zero.
        side = length > 1e-6f ? side / length : Vec3(0.0f);
        sides[i] = side * (widths[i] * 0.5f);
    }
    // Neighbouring segments use the same side vector at their common point, so they join without a
    // gap. n points add 6 * (n - 1) vertices: 4 points give 18.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const EffectVertex a{points[i] - sides[i], {u[i], 1.0f}, colors[i]};
        const EffectVertex b{points[i] + sides[i], {u[i], 0.0f}, colors[i]};
        const EffectVertex c{points[i + 1] + sides[i + 1], {u[i + 1], 0.0f}, colors[i + 1]};
        const EffectVertex d{points[i + 1] - sides[i + 1], {u[i + 1], 1.0f}, colors[i + 1]};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

// A ribbon whose width and colour run from start to end as t (0..1 per point) does.
template <class Shape>
void GradedRibbon(const Shape& shape, const std::vector<Vec3>& points, const std::vector<float>& t,
                  const Vec3& eye, std::vector<EffectVertex>& out) {
    const std::size_t n = points.size();
    std::vector<float> widths(n);
    std::vector<Vec4> colors(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Linear from start to end: a width going from 0.4 to 0 is 0.3 at t = 0.25.
        widths[i] = shape.startWidth + (shape.endWidth - shape.startWidth) * t[i];
        colors[i] = shape.startColor + (shape.endColor - shape.startColor) * t[i];
    }
    // t serves as the texture's u as well, so texture and gradient advance together.
    Ribbon(out, points, t, widths, colors, eye);
}

}  // namespace

void EffectGeometry::Shadows(const std::vector<BlobShadow*>& shadows, std::vector<EffectVertex>& out) {
    for (const BlobShadow* s : shadows) {
        const Vec3 p = s->GetTransform().Position() + Vec3(0.0f, s->height, 0.0f);
        // The axes are fixed to world x and z, so a tilted or turned object still casts a flat
        // disc. The colour is black, with the opacity as its alpha.
        Quad(out, p, Vec3(s->radius, 0, 0), Vec3(0, 0, s->radius),
             Vec4(0, 0, 0, std::clamp(s->opacity, 0.0f, 1.0f)));
    }
}

void EffectGeometry::Particles(const ParticleSystem& ps, const FrameView& view,
                               std::vector<EffectVertex>& out) {
    const bool local = ps.simulationSpace == SimulationSpace::Local;
    const Mat4 toWorld = local ? ps.GetTransform().LocalToWorld() : Mat4(1.0f);
    // Pointers are put in order rather than particles, because the system is const and its own
    // list must stay as it is.
    std::vector<const ParticleSystem::Particle*> order;
    order.reserve(ps.ParticleCount());
    for (const auto& p : ps.Particles()) order.push_back(&p);
    if (ps.material.blend == BlendMode::Alpha) {
        std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
            return glm::dot(a->position - view.position, view.forward) >
                   glm::dot(b->position - view.position, view.forward);
        });
    }
    for (const auto* p : order) {
        const Vec3 position = local ? Vec3(toWorld * Vec4(p->position, 1.0f)) : p->position;
        const float half = p->size * 0.5f;
        switch (ps.renderMode) {
            case ParticleRender::Billboard:
                Quad(out, position, view.right * half, view.up * half, p->color);
                break;
            case ParticleRender::Horizontal:
                Quad(out, position, Vec3(half, 0, 0), Vec3(0, 0, half), p->color);
                break;
            case ParticleRender::Stretched: {
                // w = 0 leaves out the object's translation, which must not affect a direction;
                // its rotation and scale still apply.
                const Vec3 velocity = local ? Vec3(toWorld * Vec4(p->velocity, 0.0f)) : p->velocity;
                const float speed = glm::length(velocity);
                // A particle almost at rest has no usable direction, so it stretches along the
                // camera's up axis.
                const Vec3 along = speed > 1e-5f ? velocity / speed : view.up;
                Vec3 side = glm::cross(along, view.position - position);
                // The quad turns around its direction of flight to face the camera. Seen exactly
                // end on, that turn is undefined and the camera's right axis stands in.
                side = glm::length(side) > 1e-6f ? glm::normalize(side) : view.right;
                // Half the length: size 0.2, speed 4 and velocityScale 0.1 give 0.1 + 0.2 = 0.3,
                // so the quad is 0.6 long and 0.2 wide.
                const float length = half + speed * ps.velocityScale * 0.5f;
                Quad(out, position, side * half, along * length, p->color);
                break;
            }
        }
    }
}

void EffectGeometry::Line(const LineRenderer& line, const Vec3& eye, std::vector<EffectVertex>& out) {
    const std::vector<Vec3> points = line.WorldPositions();
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    float total = 0.0f;
    // Running distance from the first point: segments of 1 and 2 metres give 0, 1, 3, and so t =
    // 0, 1/3, 1 below.
    for (std::size_t i = 1; i < n; ++i) along[i] = total += glm::length(points[i] - points[i - 1]);
    std::vector<float> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        // When all points coincide the total is zero, so t is spread evenly by index instead.
        t[i] = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
    }
    GradedRibbon(line, points, t, eye, out);
}

void EffectGeometry::Trail(const TrailRenderer& trail, double now, const Vec3& eye,
                           std::vector<EffectVertex>& out) {
    // Newest first: the head at the object, then the kept points.
    std::vector<Vec3> points{trail.GetTransform().Position()};
    // The head counts as born now, which puts it at t = 0 and ties the ribbon to the object
    // between kept points.
    std::vector<double> births{now};
    for (auto it = trail.Points().rbegin(); it != trail.Points().rend(); ++it) {
        // Stopping at the first expired point relies on the trail keeping its points oldest first;
        // those still to come are older.
        if (now - it->birth > trail.time) break;
        points.push_back(it->position);
        births.push_back(it->birth);
    }
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<float> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Age as a share of the trail's time: 0.5 s old with a time of 2 s gives 0.25. The
        // subtraction is done in double, so a long-running clock does not coarsen small ages. The
        // lower bound covers a time of zero.
        t[i] = std::clamp(static_cast<float>((now - births[i]) / std::max(trail.time, 1e-4f)), 0.0f, 1.0f);
    }
    GradedRibbon(trail, points, t, eye, out);
}

}  // namespace engine
