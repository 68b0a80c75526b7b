#pragma once

// What the animation tests share: a world that steps in exact binary fractions of a second, a
// behaviour that records the operations animation events and hooks call, a light-like
// component with a float field, and hooks that report through the animated object.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateHook.h"
#include "engine/anim/StateHookFieldBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine::test {

inline constexpr float kStep = 0.125f;  // exact in binary, so times add up without drift

// Records "Name" or "Name(arg)" for each call, with the game time of the call.
class Recorder : public BehaviourOf<Recorder> {
public:
    static void DeclareOperations(OperationList::Builder<Recorder>& ops);
    void Hit(int on) { Log("Hit(" + std::to_string(on) + ")"); }
    void Ping() { Log("Ping"); }
    void Release() { Log("Release"); }
    void DestroyOwner() {
        Log("DestroyOwner");
        GetWorld().Destroy(Owner());
    }
    void Log(const std::string& entry) {
        calls.push_back(entry);
        if (sink != nullptr) sink->push_back(entry);
    }
    int Count(const std::string& entry) const;

    std::vector<std::string> calls;
    std::vector<std::pair<std::string, float>> updates;  // (hook label, normalized time)
    std::vector<std::string>* sink = nullptr;            // a copy of the calls that outlives the object
};

// Has no animation operations: must never be called.
class Bystander : public BehaviourOf<Bystander> {};

// A component with a float field in its field table, as a light's intensity.
class TestLight : public ComponentOf<TestLight> {
public:
    static void DeclareFields(FieldBuilder<TestLight>& fields);
    float intensity = 1.0f;
    int count = 3;  // not a float: cannot be animated
};

// Logs "enter <label>" and "exit <label>" on the owner's Recorder, and every update's normalized time.
class LoggingHook : public StateHookOf<LoggingHook> {
public:
    static void DeclareFields(StateHookFieldBuilder<LoggingHook>& fields);
    void OnStateEnter(Animator& animator, float normalizedTime) override;
    void OnStateUpdate(Animator& animator, float normalizedTime) override;
    void OnStateExit(Animator& animator, float normalizedTime) override;

    std::string label = "state";
};

// The pattern of the game's throw hooks: calls "Release" once per entry, in the first update
// at or after timePoint.
class ReleaseHook : public StateHookOf<ReleaseHook> {
public:
    static void DeclareFields(StateHookFieldBuilder<ReleaseHook>& fields);
    void OnStateEnter(Animator& animator, float normalizedTime) override { actionDone = false; }
    void OnStateUpdate(Animator& animator, float normalizedTime) override;

    float timePoint = 0.9f;
    bool actionDone = false;
};

// Registers the types above (once per process).
void RegisterTestTypes();

std::shared_ptr<const AnimationController> Controller(const std::string& json);

// A root with Body/ArmR and Body/ArmL children, an Animator and a Recorder.
struct Rig {
    SceneObject* root = nullptr;
    SceneObject* arm = nullptr;
    Animator* animator = nullptr;
    Recorder* recorder = nullptr;
};
Rig MakeRig(World& world, std::shared_ptr<const AnimationController> controller);

// Ticks the world n frames of kStep seconds.
void Frames(World& world, int n);

}  // namespace engine::test
