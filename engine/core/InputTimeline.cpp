/*
 * Reads a JSON script of input events, checks each entry strictly, and hands the events out as the
 * world's unscaled clock reaches them. File loading passes its text to the text parser, which
 * builds one event per array entry and sorts them by time. The player keeps an index into that
 * list and moves it forward only in the input phase, so playback depends on the sorted order.
 * Parsing reports a fault by throwing, so a caller gets either the complete list or nothing.
 */
#include "engine/core/InputTimeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/JsonText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// A timeline of a long scripted run is a few kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxTimelineBytes = 16u << 20;
// As far as the command line lets a run go.
constexpr double kMaxEventTime = 1e6;
}  // namespace

std::vector<TimelineEvent> ParseTimeline(const std::filesystem::path& file) {
    // With an error code the query returns false for a missing path instead of throwing, so a
    // missing file gets the same message as a directory.
    std::error_code error;
    // A pipe or a device would block the start or never end; only a file of bounded size is read.
    if (!std::filesystem::is_regular_file(file, error))
        throw std::runtime_error("input timeline " + file.string() + " is not a regular file");
    // Checked before reading, because the whole file is then held in memory as one string.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxTimelineBytes) {
        throw std::runtime_error("input timeline " + file.string() + " is larger than " +
                                 std::to_string(kMaxTimelineBytes) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read input timeline " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return ParseTimelineText(text.str(), file.string());
}

// The match is exact and case-sensitive; an unlisted name gives nullopt, which the parser turns
// into an error.
std::optional<WindowChange> ParseWindowChange(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, WindowChange>, 5> kNames{{
        {"focus-lost", WindowChange::FocusLost},
        {"focus-gained", WindowChange::FocusGained},
        {"hidden", WindowChange::Hidden},
        {"shown", WindowChange::Shown},
        {"pad-removed", WindowChange::PadRemoved},
    }};
    for (const auto& [text, change] : kNames) {
        if (text == name) return change;
    }
    return std::nullopt;
}

std::vector<TimelineEvent> ParseTimelineText(const std::string& text, const std::string& fileName) {
    const nlohmann::json document = ParseJsonText(text, fileName);
    if (!document.is_array()) throw std::runtime_error(fileName + ": expected an array of events");
    std::vector<TimelineEvent> events;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const auto& entry = document[i];
        // Never returns. The code after each check relies on that, for instance when it
        // dereferences the parsed window change. The index in the message counts from 0.
        auto fail = [&](const std::string& problem) {
            throw std::runtime_error(fileName + ": event " + std::to_string(i) + ": " + problem);
        };
        if (!entry.is_object()) fail("expected an object");
        if (!entry.contains("t") || !entry["t"].is_number() || !(entry["t"].get<double>() >= 0.0) ||
            entry["t"].get<double>() > kMaxEventTime) {
            fail("needs \"t\", a time in seconds from 0 to " +
                 std::to_string(static_cast<int>(kMaxEventTime)));
        }
        TimelineEvent event;
        event.time = entry["t"].get<double>();
        // Counts the kind keys found: none gives 0, and "press" together with "release" gives 2.
        // Both are rejected below, so the default kind never stands in for a missing one.
        int kinds = 0;
        const std::pair<const char*, TimelineEvent::Kind> keys[] = {{"press", TimelineEvent::Kind::Press},
                                                                    {"release", TimelineEvent::Kind::Release},
                                                                    {"value", TimelineEvent::Kind::Value},
                                                                    {"click", TimelineEvent::Kind::Click},
                                                                    {"window", TimelineEvent::Kind::Window}};
        for (const auto& [key, kind] : keys) {
            if (!entry.contains(key)) continue;
            if (!entry[key].is_string() || entry[key].get<std::string>().empty())
                fail(std::string("\"") + key + "\" needs a path");
            event.kind = kind;
            event.path = entry[key].get<std::string>();
            ++kinds;
        }
        if (event.kind == TimelineEvent::Kind::Window) {
            const auto change = ParseWindowChange(event.path);
            if (!change)
                fail(
                    "\"window\" is one of \"focus-lost\", \"focus-gained\", \"hidden\", \"shown\", "
                    "\"pad-removed\"");
            event.window = *change;
        }
        if (kinds != 1) fail("needs exactly one of \"press\", \"release\", \"value\", \"click\", \"window\"");
        if (event.kind == TimelineEvent::Kind::Value) {
            // Tested as a double before the narrowing to float below: 1e39 is a valid double but
            // beyond the float range, so it is refused here.
            for (const char* axis : {"x", "y"}) {
                if (entry.contains(axis) &&
                    (!entry[axis].is_number() ||
                     !(std::abs(entry[axis].get<double>()) <= std::numeric_limits<float>::max())))
                    fail(std::string("\"") + axis + "\" must be a number a float can hold");
            }
            // A missing axis is 0, so {"t": 2, "value": "<Gamepad>/leftStick", "y": 1} gives (0,
            // 1).
            event.x = entry.value("x", 0.0f);
            event.y = entry.value("y", 0.0f);
        }
        // A misspelt key stops the load instead of being silently ignored.
        for (const auto& [key, value] : entry.items()) {
            if (key != "t" && key != "press" && key != "release" && key != "value" && key != "click" &&
                key != "window" && key != "x" && key != "y") {
                fail("unknown key \"" + key + "\"");
            }
        }
        events.push_back(event);
    }
    // Stable, so events with equal times keep their file order, such as a press and a release both
    // at 1.
    std::stable_sort(events.begin(), events.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
    return events;
}

void TimelinePlayer::Step(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Stops at the first event not yet due. One long frame can deliver several: if the clock goes
    // from 0 to 0.1, events at 0.02 and 0.05 both go out now, in order.
    while (next_ < events_.size() && world_.Clock().ReachedReal(events_[next_].time)) {
        // The event is a reference into the list, so handlers must not replace the events while it
        // is being delivered.
        const TimelineEvent& event = events_[next_++];
        for (auto& handler : handlers_) handler(event);
    }
}

}  // namespace engine
