#pragma once

#include <string>
#include <vector>

#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace app {

// Every scene the run enters, with the game time of the switch, for the report's "scenes"
// section: [{"scene": "Start", "time": 0}, {"scene": "Guide", "time": 2.0167}, ...]. A scene
// entered again is listed again. Made before the first scene loads.
class SceneLog : public engine::Service {
public:
    struct Entry {
        std::string scene;
        double time;
    };

    explicit SceneLog(engine::World& world);

    const std::vector<Entry>& Entries() const { return entries_; }

    void OnSceneUnloaded() override;
    void Step(engine::FramePhase phase) override;

private:
    void TakeName();

    engine::World& world_;
    std::vector<Entry> entries_;
    bool nameDue_ = false;
};

}  // namespace app
