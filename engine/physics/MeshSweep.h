#pragma once

// A convex sweep for the character mover, private to engine/physics like PhysicsWorldImpl.h.

#include <btBulletCollisionCommon.h>

namespace engine {

// Sweeps shape, unrotated, from from to to through world with no allowed penetration, and
// leaves result as btCollisionWorld::convexSweepTest would: the same closest hit bit for bit.
// result must keep only the closest hit, the last one met among equals
// (ClosestConvexResultCallback and its subclasses do). The difference is cost: a mesh triangle
// (of a btBvhTriangleMeshShape) or another object that provably cannot be touched before the
// closest hit skips the narrow phase, which is where a sweep over level ground spends its
// time. Only a capsule along y or a sphere gets that bound; any other shape sweeps as Bullet's.
void SweepConvex(btCollisionWorld& world, const btConvexShape& shape, const btVector3& from,
                 const btVector3& to, btCollisionWorld::ConvexResultCallback& result);

}  // namespace engine
