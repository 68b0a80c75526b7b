#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One piece of a scene's background preparation: a name for measurements and the work, run off
// the main thread. The work may touch only thread-safe asset caches (a clip cache, the fonts);
// it must not reach the world. A step that throws ends the preparation early: the scene is then
// built from what the earlier steps left, and the main thread meets any real fault itself.
struct PrepareStep {
    std::string name;
    std::function<void()> run;
};

// How long one step took, wall time.
struct PrepareStepTime {
    std::string name;
    double seconds = 0.0;
};

// A scene being loaded in the background. Progress runs from 0 to 0.9 while the scene's
// assets are prepared off the main thread, one step after the other: with n steps it is
// 0.9 * k / n once k are done, so it reaches 0.9 only when every step is done. While activation
// is held it stays at 0.9 and the load never reports done; once allowed, the switch happens at
// the next frame boundary on the main thread, after which progress is 1 and IsDone() is true.
class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName, bool allowActivation)
        : sceneName_(std::move(sceneName)), allowActivation_(allowActivation) {}

    const std::string& SceneName() const { return sceneName_; }
    float Progress() const;
    bool IsDone() const { return done_.load(); }
    bool AllowActivation() const { return allowActivation_.load(); }
    void SetAllowActivation(bool allow) { allowActivation_.store(allow); }

    // For the loader, off the main thread: runs the steps in order, reporting each, then marks
    // the load prepared.
    void RunSteps(const std::vector<PrepareStep>& steps);
    bool IsPrepared() const { return preparedDone_.load(); }
    // Each step's wall time, in order; empty until IsPrepared().
    const std::vector<PrepareStepTime>& StepTimes() const;
    void MarkDone() { done_.store(true); }

private:
    std::string sceneName_;
    std::atomic<bool> allowActivation_;
    std::atomic<float> prepared_{0.0f};
    std::atomic<bool> preparedDone_{false};
    std::atomic<bool> done_{false};
    std::vector<PrepareStepTime> stepTimes_;  // written before preparedDone_, read after
};

}  // namespace engine
