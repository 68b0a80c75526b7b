#include "engine/nav/NavWorld.h"

#include <DebugDraw.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourDebugDraw.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <map>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/DebugLines.h"

namespace engine {
namespace {

constexpr float kMaxAgentRadius = 2.0f;             // metres; the crowd's neighbour grid is sized for it
constexpr int kQueryNodes = 2048;                   // search nodes of a path query
constexpr int kMaxPath = 256;                       // polygons of a path query
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};  // half box, metres, searched for the mesh under a point
constexpr float kArriveDistance = 0.1f;             // metres; nearer than this an agent has arrived
constexpr float kMovedByHand = 1e-3f;               // metres between the written and the found position
constexpr float kSlideTarget = 1.0f;                // metres; a target moved less slides the path's end along
constexpr float kMinTurnSpeed = 0.1f;               // m/s; slower agents keep their heading
constexpr std::uint64_t kShortcutEvery = 8;         // crowd steps between an agent's path shortcuts
// Avoidance per agent: one with kCrowdedNeighbours or more neighbours samples few velocities
// (kAvoidance), where its neighbours' pushing decides anyway; one nearly alone samples finely
// (Detour's default), so that it still walks up to a wall or the mesh's edge without wobbling.
// Farther than kFineAvoidanceReach from its path's end every agent samples few, whatever its
// neighbours: the fine sampling matters where it arrives, not on the way.
constexpr int kCrowdedNeighbours = 3;
constexpr float kFineAvoidanceReach = 8.0f;  // metres
constexpr unsigned char kSparseAvoidance = 0;
constexpr unsigned char kCrowdedAvoidance = 1;

// Velocity sampling of a crowded agent: adaptive, 5 directions on 1 ring and standing still,
// refined once, so 6 velocities a frame against Detour's 70 (7, 2, 5), which took most of a
// crowd update. A second ring (11 velocities) cost a tenth of a battle frame at 20 and at 200
// enemies; in a throng the neighbours' pushing decides the step either way.
const dtObstacleAvoidanceParams kAvoidance = [] {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 1;
    p.adaptiveDepth = 1;
    return p;
}();

// All three components +0, as Detour and Stop() clear a velocity (a -0 would sample to +0).
bool PositiveZero(const float* v) {
    return std::all_of(v, v + 3, [](float c) { return c == 0.0f && !std::signbit(c); });
}

Vec3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}

// Keeps the line primitives of Detour's debug drawing.
class LineSink : public duDebugDraw {
public:
    explicit LineSink(DebugLines& lines) : lines_(lines) {}
    void depthMask(bool) override {}
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives primitive, float) override {
        lines_primitive_ = primitive == DU_DRAW_LINES;
        pending_ = false;
    }
    void vertex(const float* pos, unsigned int colour) override { vertex(pos[0], pos[1], pos[2], colour); }
    void vertex(const float x, const float y, const float z, unsigned int colour) override {
        if (!lines_primitive_) return;
        const Vec3 point{x, y, z};
        if (pending_) {
            lines_.Add(from_, point, Colour(colour));
        } else {
            from_ = point;
        }
        pending_ = !pending_;
    }
    void vertex(const float* pos, unsigned int colour, const float*) override { vertex(pos, colour); }
    void vertex(const float x, const float y, const float z, unsigned int colour, const float,
                const float) override {
        vertex(x, y, z, colour);
    }
    void end() override {}

private:
    static Vec4 Colour(unsigned int c) {
        return {static_cast<float>(c & 0xFFu) / 255.0f, static_cast<float>((c >> 8) & 0xFFu) / 255.0f,
                static_cast<float>((c >> 16) & 0xFFu) / 255.0f,
                static_cast<float>((c >> 24) & 0xFFu) / 255.0f};
    }
    DebugLines& lines_;
    bool lines_primitive_ = false;
    bool pending_ = false;
    Vec3 from_{0.0f};
};

}  // namespace

struct NavWorld::Impl {
    struct DetourFree {
        void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
        void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
        void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
    };
    template <class T>
    using DetourPtr = std::unique_ptr<T, DetourFree>;

    struct AgentState {
        NavAgent* agent = nullptr;
        int index = -1;               // slot in the crowd; -1 while not in it
        bool hasDestination = false;  // a target was asked for and not reached or dropped
        Vec3 destination{0.0f};       // on the mesh
        bool everAsked = false;       // destination holds the last target asked for
        bool pending = false;         // asked before the agent was on a mesh
        Vec3 pendingTarget{0.0f};
        bool stale = false;  // a newer target waits for the path on its way
        Vec3 latestTarget{0.0f};
        bool arrived = false;
        Vec3 written{0.0f};           // the position the agent last gave its transform
        dtCrowdAgentParams params{};  // as last handed to the crowd
        bool toldFull = false;
    };

    explicit Impl(World& w) : world(w) {}

    // Order matters: the crowd and the query use the mesh, the mesh reads data.
    World& world;
    NavMeshData data;  // the tiles the mesh reads in place
    DetourPtr<dtNavMesh> mesh;
    DetourPtr<dtNavMeshQuery> query;
    DetourPtr<dtCrowd> crowd;
    InstanceId owner = 0;
    dtQueryFilter filter;
    std::uint64_t frame = 0;                                   // crowd steps so far
    std::map<InstanceId, std::unique_ptr<AgentState>> agents;  // by id: a repeatable order
    // The same states hashed: every enemy asks for its velocity each frame, and a walk down a
    // tree of two hundred agents cost more than the answer.
    std::unordered_map<InstanceId, AgentState*> byId;

    AgentState* Find(const NavAgent& agent) const {
        auto found = byId.find(agent.Id());
        return found == byId.end() ? nullptr : found->second;
    }

    static dtCrowdAgentParams ParamsOf(const NavAgent& agent, AgentState* state) {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
        p.height = std::max(0.1f, agent.height);
        p.maxAcceleration = std::max(0.0f, agent.acceleration);
        p.maxSpeed = std::max(0.0f, agent.speed);
        p.collisionQueryRange = p.radius * 8.0f;  // neighbours and walls avoided within 4 m at 0.5 m
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.separationWeight = 2.0f;
        p.queryFilterType = 0;
        p.userData = state;
        return p;
    }

    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed;
    }

    // The last nearest-point search and its answer: a chasing enemy asks for the hero's point
    // on the mesh and then heads there, and every chaser of a frame asks for the same point.
    struct NearestAnswer {
        bool valid = false;
        Vec3 point{0.0f};
        Vec3 extents{0.0f};
        bool found = false;
        dtPolyRef ref = 0;
        float nearest[3] = {0.0f, 0.0f, 0.0f};
    };
    mutable NearestAnswer lastNearest;  // cleared with the mesh

    bool Nearest(const Vec3& point, const float* extents, dtPolyRef& ref, float* nearest) const {
        ref = 0;
        if (!query) return false;
        const Vec3 box{extents[0], extents[1], extents[2]};
        NearestAnswer& last = lastNearest;
        if (!last.valid || last.point != point || last.extents != box) {
            const float p[3] = {point.x, point.y, point.z};
            last.valid = true;
            last.point = point;
            last.extents = box;
            last.ref = 0;
            last.found =
                dtStatusSucceed(query->findNearestPoly(p, extents, &filter, &last.ref, last.nearest)) &&
                last.ref != 0;
        }
        if (!last.found) return false;
        ref = last.ref;
        dtVcopy(nearest, last.nearest);
        return true;
    }

    // Into the crowd at the mesh point under the agent; tried again every step until it works.
    void Place(AgentState& state) {
        if (!crowd || state.index >= 0) return;
        NavAgent& agent = *state.agent;
        dtPolyRef ref = 0;
        float nearest[3];
        if (!Nearest(agent.GetTransform().Position(), kPlaceExtents, ref, nearest)) return;
        state.params = ParamsOf(agent, &state);
        const int index = crowd->addAgent(nearest, &state.params);
        if (index < 0) {
            if (!state.toldFull)
                std::cerr << "nav: the crowd is full; \"" << agent.Owner().Name() << "\" waits\n";
            state.toldFull = true;
            return;
        }
        state.index = index;
        state.arrived = false;
        if (agent.updatePosition) agent.GetTransform().SetPosition(FromDt(nearest));
        state.written = agent.GetTransform().Position();
        if (state.pending) {
            state.pending = false;
            Request(state, state.pendingTarget);
        } else if (state.hasDestination) {
            state.hasDestination = false;
            Request(state, state.destination);
        }
    }

    void Unplace(AgentState& state) {
        if (state.index >= 0 && crowd) crowd->removeAgent(state.index);
        state.index = -1;
        state.stale = false;
    }

    bool Request(AgentState& state, const Vec3& target) {
        dtPolyRef ref = 0;
        float p[3];
        if (!Nearest(target, kPlaceExtents, ref, p)) return false;
        const Vec3 snapped = FromDt(p);
        dtCrowdAgent* ag = crowd->getEditableAgent(state.index);
        if (state.hasDestination && state.arrived && WithinReach(*ag, p, StopDistance(*state.agent))) {
            // Asked again while it stands in reach (a chase asks every frame): sending it off
            // would step it closer each frame until it stood on the target.
            state.destination = snapped;
            return true;
        }
        if (state.hasDestination && !state.arrived &&
            glm::distance(snapped, state.destination) < kSlideTarget) {
            // A target that moves a little every frame (a chased hero): slide the end of the
            // path along the mesh instead of searching again, so searches are not restarted
            // before they finish.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                if (ag->corridor.moveTargetPosition(p, query.get(), &filter) &&
                    dtVdist(ag->corridor.getTarget(), p) < 0.01f) {
                    dtVcopy(ag->targetPos, ag->corridor.getTarget());
                    ag->targetRef = ag->corridor.getLastPoly();
                    state.destination = snapped;
                    return true;
                }
            } else if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
                state.stale = true;
                state.latestTarget = target;
                state.destination = snapped;
                return true;
            }
        }
        if (!crowd->requestMoveTarget(state.index, ref, p)) return false;
        state.destination = snapped;
        state.hasDestination = true;
        state.everAsked = true;
        state.arrived = false;
        state.stale = false;
        return true;
    }

    static float StopDistance(const NavAgent& agent) {
        return std::max(agent.stoppingDistance, kArriveDistance);
    }

    // The target is no farther than reach from the agent, along a straight line on the mesh.
    bool WithinReach(const dtCrowdAgent& ag, const float* target, float reach) const {
        if (dtVdist(ag.npos, target) > reach) return false;
        float hit = 0.0f;
        float normal[3];
        const dtStatus status = query->raycast(ag.corridor.getFirstPoly(), ag.npos, target, &filter, &hit,
                                               normal, nullptr, nullptr, 0);
        return dtStatusSucceed(status) && hit == FLT_MAX;
    }

    void Stop(AgentState& state) {
        crowd->resetMoveTarget(state.index);
        dtCrowdAgent* ag = crowd->getEditableAgent(state.index);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        state.stale = false;
    }

    // The path left from the agent to its destination, when its end is among the corners.
    static std::optional<float> PathLeft(const dtCrowdAgent& ag) {
        if (ag.ncorners == 0) return 0.0f;
        if ((ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) return std::nullopt;
        float left = dtVdist(ag.npos, &ag.cornerVerts[0]);
        for (int i = 1; i < ag.ncorners; ++i)
            left += dtVdist(&ag.cornerVerts[3 * static_cast<std::ptrdiff_t>(i - 1)],
                            &ag.cornerVerts[3 * static_cast<std::ptrdiff_t>(i)]);
        return left;
    }

    void StepCrowd() {
        if (!crowd) return;
        const float dt = world.GetTime().deltaTime;
        for (auto& [id, state] : agents) {
            NavAgent& agent = *state->agent;
            if (state->index < 0) {
                Place(*state);
                continue;
            }
            if (agent.updatePosition &&
                glm::distance(agent.GetTransform().Position(), state->written) > kMovedByHand) {
                // Moved by hand: out of the crowd and in again where it now stands, still heading
                // for its destination.
                Unplace(*state);
                Place(*state);
                continue;
            }
            const dtCrowdAgentParams params = ParamsOf(agent, state.get());
            if (!SameParams(params, state->params)) {
                state->params = params;
                crowd->updateAgentParameters(state->index, &state->params);
            }
            if (state->stale && crowd->getAgent(state->index)->targetState == DT_CROWDAGENT_TARGET_VALID) {
                state->stale = false;
                Request(*state, state->latestTarget);
            }
            dtCrowdAgent& ag = *crowd->getEditableAgent(state->index);
            // Far from its path's end (a chase's end is the hero; an unreachable target's, the
            // mesh's edge) an agent needs no fine steering.
            const bool far =
                ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
                dtVdist2DSqr(ag.npos, ag.corridor.getTarget()) > kFineAvoidanceReach * kFineAvoidanceReach;
            ag.params.obstacleAvoidanceType =
                far || ag.nneis >= kCrowdedNeighbours ? kCrowdedAvoidance : kSparseAvoidance;
            unsigned char& flags = ag.params.updateFlags;
            // With no neighbour and no wall in range (as of the last step) there is nothing to
            // avoid: the agent takes its desired velocity as it is, instead of the nearest of
            // Detour's sampled velocities, and skips the sampling. With no neighbour far from
            // its path's end, walls alone are no reason either: its path keeps it off them (the
            // pieces' cliffs line every path, so this is most chasers on their way).
            // An agent standing without a target (stopped where it fights) keeps a desired
            // velocity of zero, and Detour's sampling pattern is built along that velocity, so
            // every sample is zero and so is the answer: skipping it changes nothing.
            const bool standing = ag.targetState == DT_CROWDAGENT_TARGET_NONE && PositiveZero(ag.dvel);
            if (standing || (ag.nneis == 0 && (ag.boundary.getSegmentCount() == 0 || far))) {
                flags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            } else {
                flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            }
            // The path shortcut casts a ray along the path; every few frames is enough, staggered
            // so that each step shortcuts an eighth of the crowd.
            if ((frame + static_cast<std::uint64_t>(state->index)) % kShortcutEvery == 0) {
                flags |= DT_CROWD_OPTIMIZE_VIS;
            } else {
                flags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
            }
        }
        ++frame;
        crowd->update(dt, nullptr);
        for (auto& [id, state] : agents) {
            if (state->index < 0) continue;
            NavAgent& agent = *state->agent;
            const dtCrowdAgent& ag = *crowd->getAgent(state->index);
            if (state->hasDestination && !state->arrived) {
                if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                    state->hasDestination = false;
                    Stop(*state);
                } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
                           ag.state == DT_CROWDAGENT_STATE_WALKING) {
                    const std::optional<float> left = PathLeft(ag);
                    if (left && *left <= StopDistance(agent)) {
                        state->arrived = true;
                        Stop(*state);
                    }
                }
            }
            Transform& transform = agent.GetTransform();
            if (agent.updatePosition) {
                transform.SetPosition(FromDt(ag.npos));
                state->written = transform.Position();
            }
            Vec3 heading{ag.vel[0], 0.0f, ag.vel[2]};
            if (agent.updateRotation && glm::length(heading) > kMinTurnSpeed) {
                const Quat target = LookRotation(glm::normalize(heading));
                transform.SetRotation(
                    RotateTowards(transform.Rotation(), target, std::max(0.0f, agent.angularSpeed) * dt));
            }
        }
    }

    void DropMesh() {
        for (auto& [id, state] : agents) state->index = -1;
        crowd.reset();
        query.reset();
        lastNearest = {};
        mesh.reset();
        data = {};
        owner = 0;
    }
};

NavWorld::NavWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavWorld::~NavWorld() = default;

void NavWorld::Step(FramePhase phase) {
    if (phase == FramePhase::Navigation) impl_->StepCrowd();
}

void NavWorld::OnSceneUnloaded() {
    impl_->DropMesh();
}

bool NavWorld::SetMesh(NavMeshData data, InstanceId owner) {
    Impl::DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
    Impl::DetourPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    Impl::DetourPtr<dtCrowd> crowd(dtAllocCrowd());
    if (!mesh || !query || !crowd || data.Empty()) return false;
    dtNavMeshParams params{};
    params.orig[0] = data.origin.x;
    params.orig[1] = data.origin.y;
    params.orig[2] = data.origin.z;
    params.tileWidth = data.tileSize;
    params.tileHeight = data.tileSize;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolygons;
    if (dtStatusFailed(mesh->init(&params))) return false;
    for (std::vector<unsigned char>& tile : data.tiles) {
        // Flags 0: the mesh reads the tile in place and leaves freeing it to us.
        if (dtStatusFailed(mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr)))
            return false;
    }
    if (dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return false;
    if (!crowd->init(kMaxAgents, kMaxAgentRadius, mesh.get())) return false;
    crowd->setObstacleAvoidanceParams(kCrowdedAvoidance, &kAvoidance);
    for (auto& [id, state] : impl_->agents) state->index = -1;  // the old crowd goes with its slots
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->data = std::move(data);  // the tile buffers move with their vectors; the new mesh still reads them
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    impl_->lastNearest = {};
    impl_->crowd = std::move(crowd);
    impl_->owner = owner;
    for (auto& [id, state] : impl_->agents) impl_->Place(*state);
    return true;
}

void NavWorld::ClearMesh(InstanceId owner) {
    if (impl_->mesh && impl_->owner == owner) impl_->DropMesh();
}

bool NavWorld::HasMesh() const {
    return impl_->mesh != nullptr;
}

std::uint64_t NavWorld::MeshHash() const {
    if (impl_->mesh == nullptr) return 0;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::vector<unsigned char>& tile : impl_->data.tiles) {
        for (unsigned char byte : tile) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
        hash ^= tile.size();
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<Vec3> NavWorld::NearestPoint(const Vec3& point, const Vec3& halfExtents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (!impl_->Nearest(point, extents, ref, nearest)) return std::nullopt;
    return FromDt(nearest);
}

NavPathStatus NavWorld::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    if (!impl_->Nearest(from, kPlaceExtents, startRef, start) ||
        !impl_->Nearest(to, kPlaceExtents, endRef, end)) {
        return NavPathStatus::NoPath;
    }
    dtPolyRef path[kMaxPath];
    int count = 0;
    const dtStatus status =
        impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, path, &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) return NavPathStatus::NoPath;
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != endRef;
    if (partial) impl_->query->closestPointOnPoly(path[count - 1], end, end, nullptr);
    float straight[kMaxPath * 3];
    unsigned char flags[kMaxPath];
    dtPolyRef refs[kMaxPath];
    int corner = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(start, end, path, count, straight, flags, refs, &corner,
                                                      kMaxPath))) {
        return NavPathStatus::NoPath;
    }
    for (int i = 0; i < corner; ++i) corners.push_back(FromDt(&straight[3 * static_cast<std::ptrdiff_t>(i)]));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavWorld::DrawNavMesh(DebugLines& lines) const {
    if (!impl_->mesh) return;
    LineSink sink(lines);
    duDebugDrawNavMesh(&sink, *impl_->mesh, 0);
}

void NavWorld::Add(NavAgent& agent) {
    auto state = std::make_unique<Impl::AgentState>();
    state->agent = &agent;
    Impl::AgentState& ref = *state;
    impl_->agents[agent.Id()] = std::move(state);
    impl_->byId[agent.Id()] = &ref;
    impl_->Place(ref);
}

void NavWorld::Remove(NavAgent& agent) {
    auto found = impl_->agents.find(agent.Id());
    if (found == impl_->agents.end()) return;
    impl_->Unplace(*found->second);
    impl_->byId.erase(agent.Id());
    impl_->agents.erase(found);
}

bool NavWorld::SetDestination(NavAgent& agent, const Vec3& target) {
    Impl::AgentState* state = impl_->Find(agent);
    if (state == nullptr) return false;
    if (state->index < 0) {
        state->pending = true;
        state->pendingTarget = target;
        return false;
    }
    return impl_->Request(*state, target);
}

void NavWorld::ResetPath(NavAgent& agent) {
    Impl::AgentState* state = impl_->Find(agent);
    if (state == nullptr) return;
    state->pending = false;
    state->hasDestination = false;
    if (state->index >= 0) impl_->Stop(*state);
}

std::optional<Vec3> NavWorld::Destination(const NavAgent& agent) const {
    const Impl::AgentState* state = impl_->Find(agent);
    if (state == nullptr || !state->everAsked) return std::nullopt;
    return state->destination;
}

Vec3 NavWorld::DesiredVelocity(const NavAgent& agent) const {
    const Impl::AgentState* state = impl_->Find(agent);
    if (state == nullptr || state->index < 0 || !state->hasDestination || state->arrived) return kVecZero;
    return FromDt(impl_->crowd->getAgent(state->index)->nvel);
}

Vec3 NavWorld::Velocity(const NavAgent& agent) const {
    const Impl::AgentState* state = impl_->Find(agent);
    if (state == nullptr || state->index < 0) return kVecZero;
    return FromDt(impl_->crowd->getAgent(state->index)->vel);
}

bool NavWorld::IsOnNavMesh(const NavAgent& agent) const {
    const Impl::AgentState* state = impl_->Find(agent);
    return state != nullptr && state->index >= 0;
}

}  // namespace engine
