/*
 * Provides the shared tools of these tests: a component that logs what happens to it and a fixture
 * that owns a log and a world. Tests pass the fixture's log to each Recorder, step the world by
 * whole frames and then read the log. Hooks on the Recorder let a test run its own code inside a
 * callback.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine::testing {

// Writes every lifecycle callback it receives into a shared log as "name:Callback".
class Recorder : public BehaviourOf<Recorder> {
public:
    // The log is not owned and must outlive the component, which still writes to it in OnDestroy.
    Recorder(std::vector<std::string>* log, std::string label, int order = 0)
        : log_(log), label_(std::move(label)), order_(order) {}

    int ExecutionOrder() const override { return order_; }

    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;

    static void DeclareOperations(OperationList::Builder<Recorder>& ops) {
        ops.Add("Ping", &Recorder::Ping).Add("Count", &Recorder::Count);
    }
    void Ping() { Log("Ping"); }
    void Count(int value) { Log("Count" + std::to_string(value)); }
    std::function<void(Recorder&)> onPing;

protected:
    void OnCreate() override { Log("OnCreate"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        // Logging comes before the hook, so whatever the hook causes appears after this entry.
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const std::string& what) { log_->push_back(label_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string label_;
    int order_;
};

// A world stepped by hand at 1/60 s.
class WorldTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(kStep);
    }
    // Adding 0.5 before the cast rounds to the nearest frame; a quotient just under 27 for 0.45 s
    // would otherwise be cut to 26.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }
    std::size_t CountOf(const std::string& entry) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
    }

    std::vector<std::string> log;  // before the world: behaviours still log while it tears down
    World world;
};

}  // namespace engine::testing
