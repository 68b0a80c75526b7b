#pragma once

// A convex sweep for the character mover, private to engine/physics like PhysicsWorldImpl.h.

#include <btBulletCollisionCommon.h>

namespace engine {

// Sweeps shape, unrotated, from from to to through world with no allowed penetration, and
// reports to result exactly what btCollisionWorld::convexSweepTest would: the same objects in
// the same order, the same hits bit for bit. The difference is cost: a triangle of a mesh
// (btBvhTriangleMeshShape) that the swept shape provably cannot come near skips the narrow
// phase, which is where a sweep over level ground spends its time. Only a capsule along y or
// a sphere gets that test; any other shape sweeps as Bullet would.
void SweepConvex(btCollisionWorld& world, const btConvexShape& shape, const btVector3& from, const btVector3& to,
                 btCollisionWorld::ConvexResultCallback& result);

}  // namespace engine
