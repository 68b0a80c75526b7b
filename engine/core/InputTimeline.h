#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class World;

// What can happen to the program's window and devices, as a timeline names it ("focus-lost",
// "focus-gained", "hidden", "shown", "pad-removed"); AppLifecycle acts on it.
enum class WindowChange { FocusLost, FocusGained, Hidden, Shown, PadRemoved };
std::optional<WindowChange> ParseWindowChange(std::string_view name);

// One scripted device event of an --input timeline, applied at its time on the unscaled clock:
// the game time of a run that never pauses, and still running while the game is paused, so that
// a script can press the key that resumes it.
struct TimelineEvent {
    enum class Kind { Press, Release, Value, Click, Window };
    double time = 0.0;  // unscaled seconds since the world started
    Kind kind = Kind::Press;
    std::string path;  // control path ("<Keyboard>/w") or, for clicks, the button's object path
    float x = 0.0f;    // for values
    float y = 0.0f;
    WindowChange window = WindowChange::FocusLost;  // for window events
};

// Parses a timeline file: a JSON array of {"t": 0.5, "press": "<Keyboard>/w"},
// {"t": 1, "release": ...}, {"t": 2, "value": "<Gamepad>/leftStick", "x": 0, "y": 1},
// {"t": 3, "click": "Canvas/Shop/Play"}, {"t": 4, "window": "focus-lost"}. Throws std::runtime_error naming
// the file, the entry and the problem. Events come back sorted by time (stable).
std::vector<TimelineEvent> ParseTimeline(const std::filesystem::path& file);
std::vector<TimelineEvent> ParseTimelineText(const std::string& text, const std::string& fileName);

// Feeds timeline events to whoever handles them (the input module, the UI) at the start of
// the input phase. Made early so that it steps before the devices.
class TimelinePlayer : public Service {
public:
    using Handler = std::function<void(const TimelineEvent&)>;
    explicit TimelinePlayer(World& world) : world_(world) {}

    void SetEvents(std::vector<TimelineEvent> events) {
        events_ = std::move(events);
        next_ = 0;
    }
    // Handlers are asked in order of registration; each sees every event.
    void AddHandler(Handler handler) { handlers_.push_back(std::move(handler)); }
    std::size_t Pending() const { return events_.size() - next_; }

    void Step(FramePhase phase) override;

private:
    World& world_;
    std::vector<TimelineEvent> events_;
    std::size_t next_ = 0;
    std::vector<Handler> handlers_;
};

}  // namespace engine
