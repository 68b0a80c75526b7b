#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
// Process-wide, so that an id kept from an earlier world (a static reference, a test) can never
// name an object of a later one.
std::atomic<InstanceId> gNextLiveId{1};
// Live ids count up from 1 and template ids down from -1, so the sign tells them apart and 0 is
// not handed out at the start of either.
std::atomic<InstanceId> gNextTemplateId{-1};
}  // namespace

InstanceId World::NextLiveId() {
    return gNextLiveId.fetch_add(1);
}
InstanceId World::NextTemplateId() {
    return gNextTemplateId.fetch_sub(1);
}

bool IsInstanceAlive(InstanceId id) {
    // Templates (negative ids) live as long as the world; they are never destroyed one by one.
    if (id < 0) return true;
    return gCurrent != nullptr && gCurrent->IsAlive(id);
}

World::World(std::uint64_t seed) : random_(seed) {
    if (gCurrent != nullptr) throw std::logic_error("only one engine::World may exist at a time");
    gCurrent = this;
}

World::~World() {
    // Joined first, since destroying a std::thread that is still joinable ends the program.
    if (backgroundThread_.joinable()) backgroundThread_.join();
    // Sequences first: their frames may hold references into the objects.
    sequences_.Clear();
    {
        // Take everything out of play so every OnDisable/OnDestroy runs while the services exist.
        std::vector<SceneObject*> roots = Roots();
        for (SceneObject* root : roots) DestroyNow(*root);
    }
    // These lists hold raw pointers into the objects, so they are emptied before the objects are
    // freed.
    behaviours_.clear();
    newBehaviours_.clear();
    objects_.clear();
    destroyedComponents_.clear();
    templates_.Clear();
    while (!services_.empty()) services_.pop_back();
    // Cleared last, so that Current still works in the destructors of objects and services run
    // above.
    gCurrent = nullptr;
}

std::size_t World::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World& World::Current() {
    if (gCurrent == nullptr) throw std::logic_error("no engine::World exists");
    return *gCurrent;
}

bool World::HasCurrent() {
    return gCurrent != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), NextLiveId(), false);
    SceneObject& ref = *object;
    // Registered before the live state is refreshed, so that lookups by id already find the
    // object.
    Register(ref);
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        ref.transform_.SetParent(&parent->transform_, false);  // refreshes the live state
    } else {
        RefreshLiveState(ref);
    }
    return ref;
}

std::unique_ptr<SceneObject> World::CreateTemplate(std::string name) {
    return std::make_unique<SceneObject>(*this, std::move(name), NextTemplateId(), true);
}

void World::Register(SceneObject& object) {
    ++lookupVersion_;
    objectsById_[object.id_] = &object;
    MarkLive(object.id_, true);
}

namespace {
// Collected while a tree is copied: which copy stands for which source id, and the new components
// whose references still need remapping.
struct CloneMaps {
    RefRemap remap;
    std::vector<Component*> components;
};

// Copies one object, then its living children, each created under its copied parent. Instantiate
// keeps a BuildScope open around this, so setting flags and adding components here runs no
// callbacks yet.
SceneObject& CloneTree(World& world, const SceneObject& source, SceneObject* parent, CloneMaps& maps) {
    SceneObject& copy = world.CreateObject(source.Name(), parent);
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetActive(source.ActiveSelf());
    const Transform& from = source.GetTransform();
    copy.GetTransform().SetLocalPosition(from.LocalPosition());
    copy.GetTransform().SetLocalRotation(from.LocalRotation());
    copy.GetTransform().SetLocalScale(from.LocalScale());
    maps.remap.objects[source.Id()] = &copy;
    for (const auto& component : source.Components()) {
        // A destroyed component stays in the list until FreeDestroyed, so it has to be skipped
        // here.
        if (!component->IsAlive()) continue;
        Component& cloned = copy.AddComponent(component->Clone());
        maps.remap.components[component->Id()] = &cloned;
        maps.components.push_back(&cloned);
    }
    for (Transform* child : from.Children()) {
        if (child->Owner().IsAlive()) CloneTree(world, child->Owner(), &copy, maps);
    }
    return copy;
}
}  // namespace

SceneObject& World::Instantiate(const SceneObject& source, SceneObject* parent) {
    // Holds the callbacks until return, so that OnCreate and OnEnable see the complete copy with
    // its references remapped.
    BuildScope scope(*this);
    CloneMaps maps;
    SceneObject& copy = CloneTree(*this, source, parent, maps);
    // A second pass is needed because a component may refer to a part of the tree that is copied
    // after it.
    for (Component* component : maps.components)
        ComponentRegistry::Instance().RemapRefs(*component, maps.remap);
    return copy;
}

SceneObject& World::Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    // The inner call's scope is nested in this one and releases nothing, so the pose is in place
    // before the first callback runs.
    BuildScope scope(*this);
    SceneObject& copy = Instantiate(source, parent);
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    return copy;
}

void World::Destroy(SceneObject& object) {
    if (object.IsTemplate()) throw std::logic_error("templates are not destroyed through the world");
    DestroyNow(object);
}

void World::Destroy(SceneObject& object, float seconds) {
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The id is kept instead of a pointer, so an object destroyed earlier is simply not found when
    // the time comes. A delay of 2 s asked for at game time 10 is due at 12, and a time scale of 0
    // holds it back.
    pendingDestroys_.push_back({object.Id(), clock_.Now().gameTime + seconds});
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    ++lookupVersion_;
    if (component.live_) SetLive(component, false);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) sequences_.StopAllOf(behaviour->Id());
    component.destroyed_ = true;
    componentsById_.erase(component.id_);
    MarkLive(component.id_, false);
    component.OnDestroy();
    freePending_ = true;
}

void World::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    ++lookupVersion_;
    std::vector<SceneObject*> subtree;
    object.VisitSubtree([&](SceneObject& o) {
        if (o.IsAlive()) subtree.push_back(&o);
        return true;
    });
    for (SceneObject* o : subtree) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        objectsById_.erase(o->id_);
        MarkLive(o->id_, false);
    }
    for (SceneObject* o : subtree) {
        for (auto& component : o->components_) {
            if (component->live_) SetLive(*component, false);
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                sequences_.StopAllOf(behaviour->Id());
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& component : o->components_) {
            if (component->destroyed_) continue;
            component->destroyed_ = true;
            componentsById_.erase(component->id_);
            MarkLive(component->id_, false);
            component->OnDestroy();
        }
    }
    freePending_ = true;
}

bool World::IsAlive(InstanceId id) const {
    if (id <= 0) return false;  // templates are never in play
    const auto word = static_cast<std::size_t>(id) / 64;
    return word < liveIds_.size() && (liveIds_[word] >> (static_cast<std::uint64_t>(id) % 64) & 1u) != 0;
}

void World::MarkLive(InstanceId id, bool live) {
    if (id <= 0) return;
    const auto word = static_cast<std::size_t>(id) / 64;
    if (word >= liveIds_.size()) {
        if (!live) return;
        liveIds_.resize(std::max(word + 1, 2 * liveIds_.size()));
    }
    const std::uint64_t bit = std::uint64_t{1} << (static_cast<std::uint64_t>(id) % 64);
    liveIds_[word] = live ? liveIds_[word] | bit : liveIds_[word] & ~bit;
}

SceneObject* World::FindObject(InstanceId id) const {
    auto found = objectsById_.find(id);
    return found == objectsById_.end() ? nullptr : found->second;
}

namespace {
// Active in the hierarchy, judged by the active flags themselves: objects of a group still being
// built count as they will once the build closes, so a scene's builder can find what it made.
bool ActiveForLookup(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (!o->IsAlive() || !o->ActiveSelf()) return false;
    }
    return true;
}
}  // namespace

SceneObject* World::FindWithTag(std::string_view tag) const {
    // objects_ stays in order of creation, so the oldest active match wins.
    for (const auto& object : objects_) {
        if (object->Tag() == tag && ActiveForLookup(*object)) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects_) {
        if (object->Tag() == tag && ActiveForLookup(*object)) found.push_back(object.get());
    }
    return found;
}

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& object : objects_) {
        if (!object->IsAlive() || object->Parent() != nullptr || object->Name() != rootName) continue;
        if (slash == std::string_view::npos) {
            if (ActiveForLookup(*object)) return object.get();
            continue;
        }
        // When this root lacks the rest of the path, the search goes on, since several roots may
        // share a name.
        if (SceneObject* child = object->FindChild(path.substr(slash + 1))) return child;
    }
    return nullptr;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (object->IsAlive() && object->Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    ++world_.lookupVersion_;  // the held objects come into the hierarchy
    // Release everything held, as one group, so execution order spans the whole group.
    std::vector<SceneObject*> roots;
    roots.swap(world_.heldRoots_);
    std::vector<Component*> components;
    for (SceneObject* root : roots) {
        if (!root->IsAlive()) continue;
        root->VisitSubtree([&](SceneObject& o) {
            SceneObject* parent = o.Parent();
            o.activeInHierarchy_ =
                o.IsAlive() && o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
            for (auto& component : o.components_) components.push_back(component.get());
            return true;
        });
    }
    world_.ApplyLiveState(components);
}

// ---------------------------------------------------------------- lifecycle

void World::OnActiveChanged(SceneObject& object) {
    if (object.IsTemplate() || !object.IsAlive()) return;
    ++lookupVersion_;  // also a new parent: Transform::SetParent comes through here
    RefreshLiveState(object);
}

void World::OnEnabledChanged(Component& component) {
    if (component.owner_ == nullptr || component.owner_->IsTemplate() || component.destroyed_) return;
    if (buildDepth_ > 0) {
        // Holding the owner is enough: on release its whole subtree is evaluated again, this
        // component included.
        heldRoots_.push_back(component.owner_);
        return;
    }
    std::vector<Component*> one{&component};
    ApplyLiveState(one);
}

void World::OnComponentAdded(Component& component) {
    SceneObject& owner = *component.owner_;
    component.id_ = owner.IsTemplate() ? NextTemplateId() : NextLiveId();
    if (owner.IsTemplate()) return;
    ++lookupVersion_;
    componentsById_[component.id_] = &component;
    MarkLive(component.id_, true);
    if (buildDepth_ > 0) {
        heldRoots_.push_back(&owner);
        return;
    }
    std::vector<Component*> one{&component};
    ApplyLiveState(one);
}

void World::OnRenamed(SceneObject& object) {
    if (!object.IsTemplate()) ++lookupVersion_;
}

void World::RefreshLiveState(SceneObject& root) {
    if (buildDepth_ > 0) {
        heldRoots_.push_back(&root);
        return;
    }
    std::vector<Component*> components;
    root.VisitSubtree([&](SceneObject& o) {
        SceneObject* parent = o.Parent();
        const bool wasActive = o.activeInHierarchy_;
        o.activeInHierarchy_ =
            o.IsAlive() && o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
        // Only losing the active state stops sequences. Disabling a behaviour goes through
        // OnEnabledChanged, which leaves them running.
        if (wasActive && !o.activeInHierarchy_) {
            for (auto& component : o.components_) {
                if (dynamic_cast<Behaviour*>(component.get()) != nullptr)
                    sequences_.StopAllOf(component->id_);
            }
        }
        for (auto& component : o.components_) components.push_back(component.get());
        return true;
    });
    // Callbacks start after the walk is over, as they may add, move or destroy objects in the
    // tree.
    ApplyLiveState(components);
}

// Brings the components in line with their flags: first it disables those that should no longer be
// live, then it creates and enables the others by execution order. Components already in the right
// state get no callback, so calling it again does no harm.
void World::ApplyLiveState(std::vector<Component*>& components) {
    auto shouldBeLive = [](const Component& c) {
        return !c.destroyed_ && c.enabled_ && c.owner_->activeInHierarchy_;
    };
    for (Component* c : components) {
        if (c->live_ && !shouldBeLive(*c)) SetLive(*c, false);
    }
    // Stable, so that components of equal order keep the order in which they were collected,
    // parents first.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    // Each callback may change what the next one sees, so every step re-checks the state.
    for (Component* c : components) {
        if (c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
        // OnCreate runs once, when the object first becomes active, even if the component itself
        // is disabled; OnEnable below also needs the enabled flag.
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        // Checked after OnCreate, which may have disabled or destroyed the component or its
        // object.
        if (!c->live_ && shouldBeLive(*c)) SetLive(*c, true);
    }
}

void World::SetLive(Component& component, bool live) {
    // Set before the callback, so that a nested change made inside it sees the new state and does
    // not repeat the call.
    component.live_ = live;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (live) {
        if (behaviour != nullptr) {
            // Given once, at the first enable, and then kept, so a behaviour enabled again returns
            // to its old place in the update order.
            if (behaviour->updateOrder_ == 0) behaviour->updateOrder_ = nextUpdateOrder_++;
            // One disabled and enabled again before the next merge is still in a list and must not
            // enter twice.
            if (!behaviour->listed_) {
                behaviour->listed_ = true;
                newBehaviours_.push_back(behaviour);
            }
        }
        component.OnEnable();
    } else {
        component.OnDisable();
    }
}

void World::MergeNewBehaviours() {
    // Clearing listed_ lets a dropped behaviour join again when it is next enabled.
    auto drop = [](Behaviour* b) {
        if (b->live_) return false;
        b->listed_ = false;
        return true;
    };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), drop), behaviours_.end());
    if (newBehaviours_.empty()) return;
    std::vector<Behaviour*> added;
    added.swap(newBehaviours_);
    added.erase(std::remove_if(added.begin(), added.end(), drop), added.end());
    auto before = [](const Behaviour* a, const Behaviour* b) {
        const int oa = a->ExecutionOrder();
        const int ob = b->ExecutionOrder();
        // Lower execution order runs first and ties go to the one enabled earlier: order -10
        // enabled ninth runs before order 0 enabled fifth.
        return oa != ob ? oa < ob : a->updateOrder_ < b->updateOrder_;
    };
    std::sort(added.begin(), added.end(), before);
    const auto middle = static_cast<std::ptrdiff_t>(behaviours_.size());
    behaviours_.insert(behaviours_.end(), added.begin(), added.end());
    // Removal kept the old part sorted and the added part was just sorted, so merging the two runs
    // is enough.
    std::inplace_merge(behaviours_.begin(), behaviours_.begin() + middle, behaviours_.end(), before);
}

// ---------------------------------------------------------------- time and frame

void World::StepServices(FramePhase phase) {
    // Index loop: a service's step may create another service.
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->Step(phase);
}

// The frame, in the one order every module relies on.
void World::Tick(double unscaledDt) {
    inFrame_ = true;
    // A scene switched in before this frame starts its behaviours here (or, while paused, shows
    // as it is: one held picture at most).
    sceneUnstarted_ = false;
    // 1. advance time
    clock_.Advance(unscaledDt);
    const bool running = clock_.Now().timeScale > 0.0f;
    // Behaviours made before this frame join the update list here; those made during it (in a
    // trigger contact, an input callback, an update) wait for the next frame.
    MergeNewBehaviours();
    const std::size_t count = behaviours_.size();

    // 2. physics: poses synced, overlaps found, trigger contacts delivered
    if (running) StepServices(FramePhase::Physics);
    // 3. input: devices polled, action callbacks (also while paused, so menus work)
    StepServices(FramePhase::Input);
    if (running) {
        // 4. start for behaviours that need it, then update
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            if (b->live_ && !b->started_) {
                b->started_ = true;
                b->Start();
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            if (b->live_ && b->started_) b->Update();
        }
        // 5. due delayed calls, then timed sequences
        calls_.RunDue(clock_, [this](InstanceId id) { return FindBehaviour(id); });
        sequences_.ResumeDue(clock_);
        // 6. navigation agents
        StepServices(FramePhase::Navigation);
        // 7. animation
        StepServices(FramePhase::Animation);
        // 8. late update (the camera follows here)
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            if (b->live_ && b->started_) b->LateUpdate();
        }
    }
    // 9. end of frame: finished sequences and destroyed objects freed, a scene switch
    sequences_.Sweep();
    FreeDestroyed();
    inFrame_ = false;
    if (!requestedScene_.empty()) {
        std::string name;
        name.swap(requestedScene_);
        SwitchScene(name);
    }
    FinishBackgroundLoad();
}

bool World::Render() {
    if (sceneUnstarted_) return false;
    StepServices(FramePhase::Render);
    return true;
}

Behaviour* World::FindBehaviour(InstanceId id) const {
    auto found = componentsById_.find(id);
    // Null also when the id belongs to a component that is not a Behaviour.
    return found == componentsById_.end() ? nullptr : dynamic_cast<Behaviour*>(found->second);
}

// ---------------------------------------------------------------- freeing

void World::FreeDestroyed() {
    // Due timed destroys first, so they are freed in this same pass.
    if (!pendingDestroys_.empty()) {
        // Taken out of the list before any is destroyed, because the callbacks may ask for further
        // timed destroys and change pendingDestroys_.
        std::vector<PendingDestroy> due;
        std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
            if (!clock_.Reached(p.dueTime)) return false;
            due.push_back(p);
            return true;
        });
        for (const PendingDestroy& p : due) {
            if (SceneObject* object = FindObject(p.object)) DestroyNow(*object);
        }
    }
    // Inside a sequence step nothing is freed, since the step may still use what it destroyed.
    // freePending_ stays set, so a later pass does the work.
    if (!freePending_ || sequences_.InStep()) return;
    freePending_ = false;
    // Coroutine frames go before the objects, as their locals may refer to them.
    sequences_.Sweep();
    MergeNewBehaviours();  // drops every behaviour that is no longer live
    for (auto& object : objects_) {
        if (!object->IsAlive()) continue;
        // Only living objects need this; a dead one takes its components along when it is freed
        // below.
        std::erase_if(object->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    for (auto& object : objects_) {
        if (object->IsAlive()) continue;
        Transform* parent = object->transform_.Parent();
        // Takes the dead child out of the living parent's list, which would otherwise keep a
        // dangling pointer. A dead parent is freed in this same pass and needs no such care.
        if (parent != nullptr && parent->Owner().IsAlive()) object->transform_.Detach();
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& object) { return !object->IsAlive(); });
}

// ---------------------------------------------------------------- scenes

void World::LoadNow(std::string_view name) {
    // Checked here, so that an unknown name fails at the caller and not later, at the end of the
    // frame.
    if (scenes_.Find(name) == nullptr)
        throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
    if (inFrame_ || sequences_.InStep()) {
        // A later request in the same frame overwrites this one, so the last one wins.
        requestedScene_ = std::string(name);
        return;
    }
    SwitchScene(std::string(name));
}

void World::SwitchScene(const std::string& name) {
    const SceneDefinition* definition = scenes_.Find(name);
    if (definition == nullptr) throw std::invalid_argument("unknown scene \"" + name + "\"");
    // A switch the background load did not make abandons it: the loader that held it goes with
    // its scene, and the next scene must be free to start a load of its own.
    if (backgroundLoad_) {
        if (backgroundThread_.joinable()) backgroundThread_.join();
        backgroundLoad_.reset();
    }
    for (SceneObject* root : Roots()) {
        if (!root->SurvivesSceneLoad()) DestroyNow(*root);
    }
    calls_.DropDead([this](InstanceId id) { return FindBehaviour(id); });
    pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                          [&](const PendingDestroy& p) { return !IsAlive(p.object); }),
                           pendingDestroys_.end());
    FreeDestroyed();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->OnSceneUnloaded();
    currentScene_ = name;
    sceneUnstarted_ = true;
    BuildScope scope(*this);
    definition->build(*this);
}

std::shared_ptr<SceneLoad> World::LoadInBackground(std::string_view name, bool allowActivation) {
    const SceneDefinition* definition = scenes_.Find(name);
    if (definition == nullptr) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
    if (backgroundLoad_) throw std::logic_error("a background scene load is already running");
    std::vector<PrepareStep> steps =
        definition->prepare ? definition->prepare(*this) : std::vector<PrepareStep>{};
    auto load = std::make_shared<SceneLoad>(std::string(name), allowActivation);
    backgroundLoad_ = load;
    if (!ThreadsAvailable()) {
        // No thread to prepare on: the preparation runs now, and the load switches at the next
        // frame's end as a prepared background load does.
        load->RunSteps(steps);
        return load;
    }
    backgroundThread_ = std::thread([load, steps = std::move(steps)] { load->RunSteps(steps); });
    return load;
}

void World::FinishBackgroundLoad() {
    // A fixed-step run counts frames, not seconds: the preparation ends within the frame it began
    // in, so that the switch comes at the same game time in every run.
    if (backgroundLoad_ && waitForPreparation_ && backgroundThread_.joinable()) backgroundThread_.join();
    // Tried again after every frame, so a load that is prepared but not yet allowed to activate
    // simply waits.
    if (!backgroundLoad_ || !backgroundLoad_->IsPrepared() || !backgroundLoad_->AllowActivation()) return;
    // The steps are done, but the thread may still be returning and must be joined before the next
    // load reuses the member.
    if (backgroundThread_.joinable()) backgroundThread_.join();
    std::shared_ptr<SceneLoad> load;
    // Taken out before the switch, which would otherwise treat it as abandoned, and so that the
    // new scene's build can start its own load.
    load.swap(backgroundLoad_);
    SwitchScene(load->SceneName());
    // Marked only after the build, so whoever holds the load sees it done once the new scene is in
    // place.
    load->MarkDone();
}

}  // namespace engine
