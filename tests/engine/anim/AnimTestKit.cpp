/*
 * Implements the parts the animation tests build on: an animated figure, a light with fields, and
 * hooks that write to the Recorder on the same object. Operations, fields and types are declared
 * by name, because controllers and clips refer to them by string. A test usually gets a controller
 * from JSON, passes it to MakeRig, moves time with Frames and then reads the Recorder.
 */
#include "tests/engine/anim/AnimTestKit.h"

#include <algorithm>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/StateHookRegistry.h"
#include "engine/core/ComponentRegistry.h"

namespace engine::test {

// Animation events and hooks find the methods by these strings, so a name changed here must change
// in the test data too.
void Recorder::DeclareOperations(OperationList::Builder<Recorder>& ops) {
    ops.Add("Hit", &Recorder::Hit).Add("Ping", &Recorder::Ping).Add("Release", &Recorder::Release);
    ops.Add("DestroyOwner", &Recorder::DestroyOwner);
}

// Compares whole entries: "Hit(1)" is not counted when asked for "Hit".
int Recorder::Count(const std::string& entry) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), entry));
}

void TestLight::DeclareFields(FieldBuilder<TestLight>& fields) {
    // `count` is listed although it is an int, so that a track on it is refused for its type and
    // not as an unknown field.
    fields.Add("intensity", &TestLight::intensity).Add("count", &TestLight::count);
}

void LoggingHook::DeclareFields(StateHookFieldBuilder<LoggingHook>& fields) {
    fields.Add("label", &LoggingHook::label);
}

void LoggingHook::OnStateEnter(Animator& animator, float normalizedTime) {
    if (auto* recorder = animator.Owner().GetComponent<Recorder>()) recorder->Log("enter " + label);
}

void LoggingHook::OnStateUpdate(Animator& animator, float normalizedTime) {
    // Updates go to their own list, so that entries made every frame do not bury the enter and
    // exit order in `calls`.
    if (auto* recorder = animator.Owner().GetComponent<Recorder>())
        recorder->updates.emplace_back(label, normalizedTime);
}

void LoggingHook::OnStateExit(Animator& animator, float normalizedTime) {
    if (auto* recorder = animator.Owner().GetComponent<Recorder>()) recorder->Log("exit " + label);
}

void ReleaseHook::DeclareFields(StateHookFieldBuilder<ReleaseHook>& fields) {
    fields.Add("timePoint", &ReleaseHook::timePoint);
}

void ReleaseHook::OnStateUpdate(Animator& animator, float normalizedTime) {
    // With a timePoint of 0.9 and updates at 0.75, 0.875 and 1.0, the call comes at 1.0. Later
    // updates stop here until the state is entered again.
    if (actionDone || normalizedTime < timePoint) return;
    actionDone = true;
    for (Behaviour* behaviour : animator.Owner().GetComponents<Behaviour>())
        behaviour->CallOperation("Release");
}

void RegisterTestTypes() {
    RegisterAnimComponents();
    ComponentRegistry::Instance().Register<TestLight>("TestLight");
    ComponentRegistry::Instance().Register<Recorder>("Recorder");
    StateHookRegistry::Instance().Register<LoggingHook>("LoggingHook");
    StateHookRegistry::Instance().Register<ReleaseHook>("ReleaseHook");
}

std::shared_ptr<const AnimationController> Controller(const std::string& json) {
    // Registration comes first, since the JSON may name the test hooks and components.
    RegisterTestTypes();
    return AnimationController::FromJson(Json::parse(json), "test.controller.json");
}

Rig MakeRig(World& world, std::shared_ptr<const AnimationController> controller) {
    Rig rig;
    // Lasts until the return, so the whole tree and its components are built inside it.
    World::BuildScope scope(world);
    rig.root = &world.CreateObject("Hero");
    SceneObject& body = rig.root->CreateChild("Body");
    rig.arm = &body.CreateChild("ArmR");
    rig.arm->GetTransform().SetLocalPosition({0.5f, 1.5f, 0.0f});
    body.CreateChild("ArmL");
    rig.recorder = &rig.root->AddComponent<Recorder>();
    rig.animator = &rig.root->AddComponent<Animator>(std::move(controller));
    return rig;
}

void Frames(World& world, int n) {
    // Eight frames make exactly one second.
    for (int i = 0; i < n; ++i) world.Tick(kStep);
}

}  // namespace engine::test
