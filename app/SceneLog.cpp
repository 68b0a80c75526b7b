#include "app/SceneLog.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/World.h"

namespace app {

SceneLog::SceneLog(engine::World& world) : world_(world) {
    world.GetService<engine::Report>().SetSection("scenes", [this] {
        TakeName();
        nlohmann::json list = nlohmann::json::array();
        for (const Entry& entry : entries_) {
            // Rounded to the microsecond, as the report's gameTime.
            list.push_back({{"scene", entry.scene}, {"time", std::round(entry.time * 1e6) / 1e6}});
        }
        return list;
    });
}

// Called as the old scene goes, before the world takes the new one's name: the time is the
// switch's, the name is read at the next step.
void SceneLog::OnSceneUnloaded() {
    TakeName();
    entries_.push_back({"", world_.GetTime().gameTime});
    nameDue_ = true;
}

void SceneLog::Step(engine::FramePhase) {
    TakeName();
}

void SceneLog::TakeName() {
    if (!nameDue_) return;
    entries_.back().scene = world_.CurrentScene();
    nameDue_ = false;
}

}  // namespace app
