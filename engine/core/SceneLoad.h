#pragma once

#include <atomic>
#include <string>

namespace engine {

// A scene being loaded in the background. Progress runs from 0 to 0.9 while the scene's
// assets are prepared off the main thread. While activation is held it stays at 0.9 and the
// load never reports done; once allowed, the switch happens at the next frame boundary on the
// main thread, after which progress is 1 and IsDone() is true.
class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName, bool allowActivation)
        : sceneName_(std::move(sceneName)), allowActivation_(allowActivation) {}

    const std::string& SceneName() const { return sceneName_; }
    float Progress() const;
    bool IsDone() const { return done_.load(); }
    bool AllowActivation() const { return allowActivation_.load(); }
    void SetAllowActivation(bool allow) { allowActivation_.store(allow); }

    // For the loader: preparation's own progress in [0, 1].
    void SetPreparedFraction(float fraction) { prepared_.store(fraction); }
    void MarkPrepared() { preparedDone_.store(true); }
    bool IsPrepared() const { return preparedDone_.load(); }
    void MarkDone() { done_.store(true); }

private:
    std::string sceneName_;
    std::atomic<bool> allowActivation_;
    std::atomic<float> prepared_{0.0f};
    std::atomic<bool> preparedDone_{false};
    std::atomic<bool> done_{false};
};

}  // namespace engine
