#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/GameClock.h"
#include "engine/core/InstanceId.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Service.h"
#include "engine/core/TemplateStore.h"
#include "engine/math/Vector.h"

namespace engine {

class Behaviour;
class Component;
class SceneObject;

// Owns every scene object and runs the frame. One world exists at a time (World::Current()),
// as the game's code reaches the engine through it the way scripts reach their engine.
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // ---- objects
    // A new active root object (or child of parent), at the origin. Its lifecycle starts at once,
    // unless a BuildScope is open, which holds it until the scope closes.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A template root, kept out of play; add it to Templates() or keep it yourself.
    std::unique_ptr<SceneObject> CreateTemplate(std::string name);
    // A deep copy of source (a template or a live object) with every component and field value;
    // references inside the copied hierarchy point to the copies. With a parent, position and
    // rotation are world values.
    SceneObject& Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Same, keeping the source's local pose.
    SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    // Takes the object and its children out of play at once (OnDisable, OnDestroy, dead for every
    // test) and frees them at the end of the frame.
    void Destroy(SceneObject& object);
    // The same, after that much game time.
    void Destroy(SceneObject& object, float seconds);
    // Destroys one component (OnDisable, OnDestroy at once; freed at the end of the frame).
    void Destroy(Component& component);

    bool IsAlive(InstanceId id) const;
    SceneObject* FindObject(InstanceId id) const;
    // First active object whose tag is exactly tag.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // An active root object by name, or a descendant by path "Root/Child".
    SceneObject* Find(std::string_view path) const;
    // Live objects, including those destroyed this frame and not yet freed.
    std::size_t ObjectCount() const { return objects_.size(); }
    std::vector<SceneObject*> Roots() const;
    // Changes whenever an answer of the lookups above, of SceneObject::FindChild or of the
    // component getters may change: an object made, destroyed, renamed, retagged, reparented,
    // activated or deactivated, a component added or destroyed (enabling one changes nothing
    // here; Component::IsActiveAndEnabled is read as it is). Whatever a caller keeps from a
    // lookup holds, and its pointers stay valid, while this stays the same.
    std::uint64_t LookupVersion() const { return lookupVersion_; }

    // Holds lifecycle calls while a group of objects is built, so that every object and
    // component of the group exists before the first OnCreate. Scopes nest.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // ---- time and random
    const Time& GetTime() const { return clock_.Now(); }
    const GameClock& Clock() const { return clock_; }
    void SetTimeScale(float scale) { clock_.SetTimeScale(scale); }
    Random& GetRandom() { return random_; }

    // ---- frame
    // One frame (steps 1 to 9); unscaledDt in seconds, >= 0.
    void Tick(double unscaledDt);
    // Step 10: draws the frame through the Render phase of the services, and returns true. Draws
    // nothing and returns false right after a scene switch, until a frame has begun: the new
    // scene's behaviours start in that frame, so a picture drawn before it would show the scene
    // before they set it up (a battle with no level, a HUD with its placeholder texts). The
    // window keeps its last picture for that one frame.
    bool Render();
    bool InFrame() const { return inFrame_; }

    // ---- scenes
    SceneRegistry& Scenes() { return scenes_; }
    const std::string& CurrentScene() const { return currentScene_; }
    // Ends the current scene (every object that does not survive scene loads is destroyed) and
    // builds the named one: at once outside a frame, at the end of the frame inside one.
    // An unknown name throws std::invalid_argument.
    void LoadNow(std::string_view name);
    // Prepares the scene off the main thread; see SceneLoad. Any other scene switch before this
    // one activates abandons it (the switch waits for its preparation to end), so the next
    // scene may start a background load of its own.
    std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name, bool allowActivation = true);
    // With wait, a background load's preparation is waited for at the end of the frame that
    // started it, so its progress, and the frame of its switch, do not depend on the machine's
    // speed: for fixed-step runs (headless, replays, tests). Default: off, the load runs beside
    // the frames.
    void SetWaitForPreparation(bool wait) { waitForPreparation_ = wait; }

    TemplateStore& Templates() { return templates_; }

    // ---- services
    template <class T>
    T& GetService() {
        if (T* known = FindService<T>()) return *known;
        auto service = std::make_unique<T>(*this);
        T& ref = *service;
        serviceIndex_.emplace(std::type_index(typeid(T)), service.get());
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
        serviceSlots_[slot] = service.get();
        services_.push_back(std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() const {
        // Services are looked up many times a frame: the slot costs no hash of the type's name.
        const std::size_t slot = ServiceSlot<T>();
        if (slot < serviceSlots_.size() && serviceSlots_[slot] != nullptr)
            return static_cast<T*>(serviceSlots_[slot]);
        auto found = serviceIndex_.find(std::type_index(typeid(T)));
        return found == serviceIndex_.end() ? nullptr : static_cast<T*>(found->second);
    }

    // ---- for Behaviour
    DelayedCalls& Calls() { return calls_; }
    SequenceRunner& Sequences() { return sequences_; }

    // ---- for SceneObject and Component
    void OnActiveChanged(SceneObject& object);
    void OnEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);
    void OnRenamed(SceneObject& object);

private:
    struct PendingDestroy {
        InstanceId object;
        double dueTime;
    };

    static InstanceId NextLiveId();
    static InstanceId NextTemplateId();
    void Register(SceneObject& object);
    void RefreshLiveState(SceneObject& root);
    void ApplyLiveState(std::vector<Component*>& components);
    void SetLive(Component& component, bool live);
    void DestroyNow(SceneObject& object);
    Behaviour* FindBehaviour(InstanceId id) const;
    void MergeNewBehaviours();
    void FreeDestroyed();
    void SwitchScene(const std::string& name);
    void FinishBackgroundLoad();
    void StepServices(FramePhase phase);

    GameClock clock_;
    Random random_;
    bool inFrame_ = false;
    int buildDepth_ = 0;
    std::vector<SceneObject*> heldRoots_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::uint64_t lookupVersion_ = 0;
    std::unordered_map<InstanceId, SceneObject*> objectsById_;
    std::unordered_map<InstanceId, Component*> componentsById_;
    // The ids of both maps, a bit each: Ref::Get asks on every use, and live ids are handed out
    // rising and never again, so the bits stay dense and the answer costs a shift, not two probes.
    std::vector<std::uint64_t> liveIds_;
    void MarkLive(InstanceId id, bool live);
    std::vector<std::unique_ptr<Component>> destroyedComponents_;
    bool freePending_ = false;

    // Behaviours that get Start/Update/LateUpdate, ordered by (execution order, creation).
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> newBehaviours_;
    std::uint64_t nextUpdateOrder_ = 1;

    DelayedCalls calls_;
    SequenceRunner sequences_;
    std::vector<PendingDestroy> pendingDestroys_;

    SceneRegistry scenes_;
    std::string currentScene_;
    std::string requestedScene_;
    bool sceneUnstarted_ = false;  // a scene was switched in since the last frame began
    std::shared_ptr<SceneLoad> backgroundLoad_;
    bool waitForPreparation_ = false;
    std::thread backgroundThread_;

    TemplateStore templates_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceIndex_;
    // The same services by a number for each type, handed out on first use (ServiceSlot).
    std::vector<Service*> serviceSlots_;
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
};

}  // namespace engine
