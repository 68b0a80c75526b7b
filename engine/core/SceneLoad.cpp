#include "engine/core/SceneLoad.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace engine {

float SceneLoad::Progress() const {
    if (done_.load()) return 1.0f;
    return 0.9f * std::clamp(prepared_.load(), 0.0f, 1.0f);
}

void SceneLoad::RunSteps(const std::vector<PrepareStep>& steps) {
    using Clock = std::chrono::steady_clock;
    stepTimes_.clear();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Clock::time_point start = Clock::now();
        bool failed = false;
        try {
            steps[i].run();
        } catch (const std::exception& error) {
            // Only work done ahead is lost: the build on the main thread does it again, and a real
            // fault (a broken file) is reported there, where it stops the load.
            std::cerr << "kelm: preparing scene \"" << sceneName_ << "\", step " << steps[i].name << ": "
                      << error.what() << "\n";
            failed = true;
        }
        stepTimes_.push_back({steps[i].name, std::chrono::duration<double>(Clock::now() - start).count()});
        if (failed) break;
        prepared_.store(static_cast<float>(i + 1) / static_cast<float>(steps.size()));
    }
    prepared_.store(1.0f);
    preparedDone_.store(true);
}

const std::vector<PrepareStepTime>& SceneLoad::StepTimes() const {
    static const std::vector<PrepareStepTime> kNone;
    return preparedDone_.load() ? stepTimes_ : kNone;
}

}  // namespace engine
