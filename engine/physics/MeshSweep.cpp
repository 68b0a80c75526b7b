#include "engine/physics/MeshSweep.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The broad phase, the per-object dispatch and the mesh's triangle callback below follow
// btCollisionWorld::convexSweepTest and objectQuerySingle step for step, with the same
// arithmetic, so that every hit is the one Bullet finds. What is added is a bound before each
// narrow phase (a continuous GJK, several microseconds a mesh triangle): the earliest fraction
// of the sweep at which the shapes could come within their margins and a slack. Bullet's cast
// counts a touch only within 1 mm (and its GJK distance is never below the true one), so it
// never reports a touch before that bound: a triangle or object whose bound lies past the end
// of the sweep, or past the closest touch already found, cannot change the result and is
// skipped.

namespace engine {
namespace {

// Metres added to the shapes' margins in the bound: above the 1 mm within which Bullet's cast
// counts a touch, and far above float rounding at level sizes.
constexpr btScalar kSlack = 0.005f;

// The swept shape as a segment along y of half length halfHeight, grown by radius.
struct Core {
    btScalar halfHeight = 0;
    btScalar radius = 0;
    bool known = false;
};

Core CoreOf(const btConvexShape& shape) {
    Core core;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        core.radius = std::max(static_cast<const btSphereShape&>(shape).getRadius(), shape.getMargin());
        core.known = true;
    } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        if (capsule.getUpAxis() == 1) {
            core.halfHeight = capsule.getHalfHeight();
            core.radius = std::max(capsule.getRadius(), shape.getMargin());
            core.known = true;
        }
    }
    return core;
}

constexpr btScalar kNever = BT_LARGE_FLOAT;

// Times t >= 0 along a ray origin + t * motion.
struct Span {
    btScalar enter = 0;
    btScalar leave = kNever;
    bool Empty() const { return enter > leave; }
};

// Narrows span to where the ray lies on the inner side of a plane: normal . p <= offset.
void ClipByPlane(Span& span, const btVector3& normal, btScalar offset, const btVector3& origin,
                 const btVector3& motion) {
    const btScalar start = normal.dot(origin) - offset;
    const btScalar rate = normal.dot(motion);
    if (rate == 0) {
        if (start > 0) span.leave = -1;
        return;
    }
    const btScalar t = -start / rate;
    if (rate > 0) {
        span.leave = std::min(span.leave, t);
    } else {
        span.enter = std::max(span.enter, t);
    }
}

// Narrows span to where |offset + t * rate| <= radius.
void ClipByRadius(Span& span, const btVector3& offset, const btVector3& rate, btScalar radius) {
    const btScalar a = rate.length2();
    const btScalar b = offset.dot(rate);
    const btScalar c = offset.length2() - radius * radius;
    if (a < 1e-12f) {
        if (c > 0) span.leave = -1;
        return;
    }
    const btScalar discriminant = b * b - a * c;
    if (discriminant < 0) {
        span.leave = -1;
        return;
    }
    const btScalar root = std::sqrt(discriminant);
    span.enter = std::max(span.enter, (-b - root) / a);
    span.leave = std::min(span.leave, (-b + root) / a);
}

// The first t >= 0 at which origin + t * motion comes within reach of the triangle (kNever if
// it never does): where the ray enters the triangle grown by reach, which is the union of a
// slab over the face and a capsule round each edge.
btScalar EarliestWithin(const btVector3& origin, const btVector3& motion, const btVector3* triangle,
                        const std::array<btVector3, 3>& edges, const btVector3& normal, btScalar reach) {
    btScalar earliest = kNever;
    const auto keep = [&earliest](const Span& span) {
        if (!span.Empty()) earliest = std::min(earliest, span.enter);
    };
    Span slab;
    const btScalar level = normal.dot(triangle[0]);
    ClipByPlane(slab, normal, level + reach, origin, motion);
    ClipByPlane(slab, -normal, reach - level, origin, motion);
    for (int i = 0; i < 3; ++i) {
        const btVector3 outward = edges[i].cross(normal);
        ClipByPlane(slab, outward, outward.dot(triangle[i]), origin, motion);
    }
    keep(slab);
    for (int i = 0; i < 3; ++i) {
        const btVector3& edge = edges[i];
        const btVector3 offset = origin - triangle[i];
        Span corner;
        ClipByRadius(corner, offset, motion, reach);
        keep(corner);
        const btScalar length2 = edge.length2();
        Span side;
        ClipByPlane(side, -edge, -edge.dot(triangle[i]), origin, motion);
        ClipByPlane(side, edge, edge.dot(triangle[i]) + length2, origin, motion);
        ClipByRadius(side, offset - edge * (offset.dot(edge) / length2),
                     motion - edge * (motion.dot(edge) / length2), reach);
        keep(side);
    }
    return earliest;
}

// A mesh triangle the sweep may touch, no earlier than at fraction earliest of the sweep.
struct Candidate {
    std::array<btVector3, 3> corners;
    int part = 0;
    int index = 0;
    int order = 0;  // in the mesh tree's walk
    btScalar earliest = 0;
};

// A touch the narrow phase found, kept to be handed on in the tree's order.
struct Touch {
    btVector3 normal;
    btVector3 point;
    btScalar fraction = 0;
    int part = 0;
    int index = 0;
    int order = 0;
};

// Bullet's bridge from a mesh's triangles to the sweep's result, in two rounds. The tree walk
// only gathers the triangles the sweep may touch, each with a lower bound on when. The narrow
// phase then runs from the earliest bound up and stops at the first bound past the closest
// touch found, as no later triangle can beat it. Each triangle's cast is independent of the
// others, and a closest-hit callback keeps only the closest touch (the last one met among
// equals), so handing the touches on in the tree's order leaves it as Bullet's walk would.
class MeshTriangles : public btTriangleConvexcastCallback {
public:
    MeshTriangles(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  btCollisionWorld::ConvexResultCallback& result, const btCollisionObject& object,
                  const btBvhTriangleMeshShape& mesh, const btTransform& meshToWorld, const Core& core,
                  const btVector3& fromLocal, const btVector3& toLocal, std::vector<Candidate>& candidates,
                  std::vector<Touch>& touches)
        : btTriangleConvexcastCallback(&shape, from, to, meshToWorld, mesh.getMargin()),
          result_(result),
          object_(object),
          bound_(core.known),
          point_(core.halfHeight == 0),
          reach_(core.radius + mesh.getMargin() + kSlack),
          motion_(toLocal - fromLocal),
          candidates_(candidates),
          touches_(touches) {
        // The segment's ends at the sweep's start, in the mesh's frame.
        const btVector3 axis = meshToWorld.getBasis().transpose() * btVector3(0, core.halfHeight, 0);
        ends_ = {fromLocal - axis, fromLocal + axis};
        candidates_.clear();
        touches_.clear();
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        const int order = walked_++;
        const btScalar earliest = bound_ ? EarliestTouch(triangle) : 0;
        // Bullet reports a triangle's touch only before the closest hit so far.
        if (earliest > m_hitFraction) return;
        candidates_.push_back(
            {{triangle[0], triangle[1], triangle[2]}, partId, triangleIndex, order, earliest});
    }

    // The narrow phase over the gathered triangles, then the touches handed on.
    void Finish() {
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.earliest < b.earliest; });
        btScalar closest = m_hitFraction;
        for (Candidate& candidate : candidates_) {
            if (candidate.earliest > closest) break;
            order_ = candidate.order;
            btTriangleConvexcastCallback::processTriangle(candidate.corners.data(), candidate.part,
                                                          candidate.index);
            if (!touches_.empty()) closest = std::min(closest, touches_.back().fraction);
        }
        std::sort(touches_.begin(), touches_.end(),
                  [](const Touch& a, const Touch& b) { return a.order < b.order; });
        for (const Touch& touch : touches_) HandOn(touch);
    }

    btScalar reportHit(const btVector3& hitNormalLocal, const btVector3& hitPointLocal, btScalar hitFraction,
                       int partId, int triangleIndex) override {
        touches_.push_back({hitNormalLocal, hitPointLocal, hitFraction, partId, triangleIndex, order_});
        return hitFraction;
    }

private:
    // What Bullet's bridge does with a touch.
    void HandOn(const Touch& touch) {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = touch.part;
        shapeInfo.m_triangleIndex = touch.index;
        if (touch.fraction <= result_.m_closestHitFraction) {
            btCollisionWorld::LocalConvexResult convexResult(&object_, &shapeInfo, touch.normal, touch.point,
                                                             touch.fraction);
            result_.addSingleResult(convexResult, true);
        }
    }

    // A lower bound on the fraction of the sweep at which it can touch the triangle (above 1:
    // never). A ball's is the exact time its centre comes within reach; a capsule's comes from
    // separating axes: the triangle's normal (ground under the raised body, a wall beside it)
    // and the normals of its edges within its plane.
    btScalar EarliestTouch(const btVector3* triangle) const {
        const std::array<btVector3, 3> edges = {triangle[1] - triangle[0], triangle[2] - triangle[1],
                                                triangle[0] - triangle[2]};
        btVector3 normal = edges[0].cross(edges[1]);
        const btScalar area2 = normal.length2();
        if (!(area2 > 1e-12f)) return 0;  // degenerate (or not finite): Bullet decides
        normal /= std::sqrt(area2);
        if (point_) return EarliestWithin(ends_[0], motion_, triangle, edges, normal, reach_);
        btScalar earliest = EarliestAlong(normal, triangle);
        for (const btVector3& edge : edges) {
            if (earliest > 1) return earliest;
            const btVector3 across = edge.cross(normal);
            const btScalar length2 = across.length2();
            if (length2 > 1e-12f)
                earliest = std::max(earliest, EarliestAlong(across / std::sqrt(length2), triangle));
        }
        return earliest;
    }

    // The same bound along one unit axis: when the sweep's projection comes within reach_ of
    // the triangle's.
    btScalar EarliestAlong(const btVector3& axis, const btVector3* triangle) const {
        const btScalar t0 = axis.dot(triangle[0]);
        const btScalar t1 = axis.dot(triangle[1]);
        const btScalar t2 = axis.dot(triangle[2]);
        const btScalar e0 = axis.dot(ends_[0]);
        const btScalar e1 = axis.dot(ends_[1]);
        const btScalar speed = axis.dot(motion_);  // per unit fraction
        const btScalar gapAbove = std::min(e0, e1) - std::max({t0, t1, t2}) - reach_;
        const btScalar gapBelow = std::min({t0, t1, t2}) - std::max(e0, e1) - reach_;
        if (gapAbove > 0) return speed < 0 ? gapAbove / -speed : kNever;
        if (gapBelow > 0) return speed > 0 ? gapBelow / speed : kNever;
        return 0;
    }

    btCollisionWorld::ConvexResultCallback& result_;
    const btCollisionObject& object_;
    bool bound_;      // whether the swept shape's core is known, and so the bounds
    bool point_;      // whether that core is a point (a sphere's), which the bound takes exactly
    btScalar reach_;  // metres: the shapes' margins and the slack
    btVector3 motion_;
    std::array<btVector3, 2> ends_;
    std::vector<Candidate>& candidates_;
    std::vector<Touch>& touches_;
    int walked_ = 0;
    int order_ = 0;  // of the triangle in the narrow phase
};

// Bullet's mesh branch of objectQuerySingle.
void SweepMesh(const btConvexShape& shape, const Core& core, const btTransform& from, const btTransform& to,
               btCollisionObject& object, btBvhTriangleMeshShape& mesh,
               btCollisionWorld::ConvexResultCallback& result) {
    const btTransform& meshToWorld = object.getWorldTransform();
    const btTransform worldToMesh = meshToWorld.inverse();
    const btVector3 fromLocal = worldToMesh * from.getOrigin();
    const btVector3 toLocal = worldToMesh * to.getOrigin();
    const btTransform rotation(worldToMesh.getBasis() * to.getBasis());
    // Kept between sweeps, so a sweep allocates nothing once they have grown.
    thread_local std::vector<Candidate> candidates;
    thread_local std::vector<Touch> touches;
    MeshTriangles triangles(shape, from, to, result, object, mesh, meshToWorld, core, fromLocal, toLocal,
                            candidates, touches);
    triangles.m_hitFraction = result.m_closestHitFraction;
    triangles.m_allowedPenetration = 0;
    btVector3 boxMin;
    btVector3 boxMax;
    shape.getAabb(rotation, boxMin, boxMax);
    mesh.performConvexcast(&triangles, fromLocal, toLocal, boxMin, boxMax);
    triangles.Finish();
}

// Bullet's btSingleSweepCallback: each object whose box the swept box meets, in the broad
// phase's order.
class SweepObjects : public btBroadphaseRayCallback {
public:
    SweepObjects(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& result)
        : shape_(shape), core_(CoreOf(shape)), from_(from), to_(to), result_(result) {
        const btVector3 unnormalizedRayDir = to_.getOrigin() - from_.getOrigin();
        const btVector3 rayDir =
            unnormalizedRayDir.fuzzyZero() ? btVector3(0, 0, 0) : unnormalizedRayDir.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = rayDir.dot(unnormalizedRayDir);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0.f)) return false;  // nothing can come closer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            SweepMesh(shape_, core_, from_, to_, *object, *static_cast<btBvhTriangleMeshShape*>(shape),
                      result_);
        } else if (!core_.known || EarliestInBox(*object) <= result_.m_closestHitFraction) {
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, shape,
                                                object->getWorldTransform(), result_, 0);
        }
        return true;
    }

private:
    // A lower bound on the fraction of the sweep at which it can touch the object: where it
    // enters the object's box. Bullet reports a touch of any other shape only before the closest
    // hit so far, so an object past it cannot change the result.
    btScalar EarliestInBox(const btCollisionObject& object) const {
        btVector3 low;
        btVector3 high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        const btVector3 grow(core_.radius + kSlack, core_.halfHeight + core_.radius + kSlack,
                             core_.radius + kSlack);
        low -= grow;
        high += grow;
        const btVector3& origin = from_.getOrigin();
        const btVector3 motion = to_.getOrigin() - origin;
        Span span;
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 normal(0, 0, 0);
            normal[axis] = 1;
            ClipByPlane(span, normal, high[axis], origin, motion);
            ClipByPlane(span, -normal, -low[axis], origin, motion);
        }
        return span.Empty() ? kNever : span.enter;
    }

    const btConvexShape& shape_;
    Core core_;
    btTransform from_;
    btTransform to_;
    btCollisionWorld::ConvexResultCallback& result_;
};

}  // namespace

void SweepConvex(btCollisionWorld& world, const btConvexShape& shape, const btVector3& from,
                 const btVector3& to, btCollisionWorld::ConvexResultCallback& result) {
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    // The swept shape's box at the origin. Bullet grows it by the turn between the sweep's two
    // orientations and by no motion; with no turn, as here, both add exact zeros, so the box
    // is this one bit for bit, without the work of finding the turn.
    btVector3 boxMin;
    btVector3 boxMax;
    shape.getAabb(btTransform::getIdentity(), boxMin, boxMax);
    SweepObjects objects(shape, start, end, result);
    world.getBroadphase()->rayTest(start.getOrigin(), end.getOrigin(), objects, boxMin, boxMax);
}

}  // namespace engine
