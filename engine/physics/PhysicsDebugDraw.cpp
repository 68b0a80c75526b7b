// The debug view: outlines of colliders and the paths of casts.
#include <LinearMath/btIDebugDraw.h>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

const Vec4 kColourSolid{0.3f, 0.8f, 1.0f, 1.0f};
const Vec4 kColourTrigger{1.0f, 0.8f, 0.2f, 1.0f};
const Vec4 kColourMiss{0.2f, 1.0f, 0.2f, 1.0f};
const Vec4 kColourHit{1.0f, 0.2f, 0.2f, 1.0f};
const Vec4 kColourNormal{1.0f, 1.0f, 0.2f, 1.0f};

// Fills DebugLines from Bullet's wireframe drawing.
class LineCollector : public btIDebugDraw {
public:
    explicit LineCollector(DebugLines& lines) : lines_(lines) {}
    // Bullet's colours carry no alpha, so each line is stored opaque.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
        lines_.Add(FromBt(from), FromBt(to), Vec4{colour.x(), colour.y(), colour.z(), 1.0f});
    }
    // Pure virtual in btIDebugDraw, so these need bodies even though only lines are collected.
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    DebugLines& lines_;
    int mode_ = DBG_DrawWireframe;
};

}  // namespace

// Appends to queryLines and never clears it, so lines pile up from cast to cast. A radius of 0
// draws the bare line; a larger one adds a sphere at the far end.
void PhysicsWorld::Impl::DrawCast(const Vec3& from, const Vec3& to, const std::optional<CastHit>& hit,
                                  float radius) {
    if (!debugQueries) return;
    LineCollector drawer(queryLines);
    const Vec4 colour = hit ? kColourHit : kColourMiss;
    queryLines.Add(from, to, colour);
    if (radius > 0.0f) {
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(ToBt(to));
        drawer.drawSphere(radius, pose, btVector3(colour.r, colour.g, colour.b));
    }
    // The normal is drawn 0.3 long: a hit at height 1 on level ground gives a line from y = 1 to y
    // = 1.3.
    if (hit) queryLines.Add(hit->point, hit->point + 0.3f * hit->normal, kColourNormal);
}

void PhysicsWorld::SetDebugQueries(bool on) {
    // Turning this off stops new lines but keeps those already gathered.
    impl_->debugQueries = on;
}

const DebugLines& PhysicsWorld::QueryLines() const {
    return impl_->queryLines;
}

void PhysicsWorld::DrawColliders(DebugLines& lines) const {
    LineCollector drawer(lines);
    // debugDrawObject draws through whichever drawer the world holds, so it is set before the
    // loop.
    impl_->collisionWorld->setDebugDrawer(&drawer);
    for (const auto& [id, body] : impl_->bodies) {
        if (!body->Valid()) continue;
        const Vec4& c = body->trigger ? kColourTrigger : kColourSolid;
        // Uses the pose stored in Bullet, so an object moved since the last physics step can still
        // be outlined at its old place.
        impl_->collisionWorld->debugDrawObject(body->object->getWorldTransform(), body->btShape.get(),
                                               btVector3(c.r, c.g, c.b));
    }
    // The drawer is a local; left set, the world would hold a dangling pointer after return.
    impl_->collisionWorld->setDebugDrawer(nullptr);
}

}  // namespace engine
