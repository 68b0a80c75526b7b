// Trigger contacts: the overlaps that began in a step, handed out after it.
#include <algorithm>
#include <iterator>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

// Finds the trigger pairs that touch now and compares them with overlaps, the sorted set left by
// the previous call. Only pairs missing from that set are delivered, so a lasting overlap reports
// once, and reports again if it ends and restarts.
void PhysicsWorld::Impl::ReportContacts() {
    collisionWorld->computeOverlappingPairs();
    // Fresh contact points every step: a persistent point could outlive the overlap it saw.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
        dispatcher->getManifoldByIndexInternal(i)->clearManifold();
    btOverlappingPairCache* pairCache = broadphase.getOverlappingPairCache();
    dispatcher->dispatchAllCollisionPairs(pairCache, collisionWorld->getDispatchInfo(), dispatcher.get());

    std::vector<std::pair<InstanceId, InstanceId>> current;
    btManifoldArray manifolds;
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        const Body* a = BodyOf(pair.m_pProxy0);
        const Body* b = BodyOf(pair.m_pProxy1);
        if (a == nullptr || b == nullptr || pair.m_algorithm == nullptr) continue;
        if (!a->trigger && !b->trigger) continue;
        // Roots and layers may have changed since Bullet made the pair.
        if (a->root == b->root || !settings.LayersContact(a->layer, b->layer)) continue;
        // The array is reused and getAllContactManifolds appends to it, so it is emptied for each
        // pair.
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        // A broadphase pair only says that the bounding boxes overlap. A contact point with a
        // positive distance is still a gap; zero or less means the shapes touch.
        for (int m = 0; m < manifolds.size() && !touching; ++m) {
            for (int p = 0; p < manifolds[m]->getNumContacts(); ++p) {
                if (manifolds[m]->getContactPoint(p).getDistance() <= 0.0f) {
                    touching = true;
                    break;
                }
            }
        }
        // Smaller id first, so that 7 with 3 and 3 with 7 both become (3, 7) and match across
        // steps.
        if (touching) current.emplace_back(std::min(a->id, b->id), std::max(a->id, b->id));
    }
    // set_difference needs sorted ranges, and without duplicates no pair is delivered twice.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    std::vector<std::pair<InstanceId, InstanceId>> began;
    // With overlaps {(1,2), (3,4)} and current {(3,4), (5,6)}, began is {(5,6)}; (1,2) drops out
    // and can begin again later.
    std::set_difference(current.begin(), current.end(), overlaps.begin(), overlaps.end(),
                        std::back_inserter(began));
    overlaps = std::move(current);

    // Collected; now handed out, outside every Bullet call.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> contacts;
    contacts.reserve(began.size());
    // Every id is turned into a Ref before the first handler runs, so delivery no longer looks
    // anything up in bodies.
    for (const auto& [a, b] : began) contacts.emplace_back(bodies.at(a)->collider, bodies.at(b)->collider);
    for (auto& [a, b] : contacts) {
        Deliver(a, b);
        Deliver(b, a);
    }
}

void PhysicsWorld::Impl::Deliver(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    // The receivers are collected first because a handler may change the owner's components, which
    // would upset a loop running over them.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : self->Owner().Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour && behaviour->IsActiveAndEnabled()) {
            receivers.emplace_back(behaviour);
        }
    }
    for (const Ref<Behaviour>& receiver : receivers) {
        // An earlier handler may have destroyed either side or switched the receiver off.
        if (!other || !receiver || !receiver->IsActiveAndEnabled()) continue;
        receiver->OnTriggerContact(*other);
    }
}

// After this, a pair with the id that still touches counts as new at the next report. Erasing
// keeps the rest in sorted order, as ReportContacts needs.
void PhysicsWorld::Impl::ForgetOverlaps(InstanceId id) {
    std::erase_if(overlaps, [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

}  // namespace engine
