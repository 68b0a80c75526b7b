/*
 * Keeps one table of control values per device and source, and merges the tables when a control is
 * read. Set creates a source's table on first use, while Read only visits tables that exist.
 * Because sources stay apart, a release on one does not cancel a hold on another.
 */
#include "engine/input/InputDeviceState.h"

#include <algorithm>

namespace engine {

InputDeviceState::Source& InputDeviceState::SourceFor(InputDeviceKind device, int id) {
    for (Source& source : sources_) {
        if (source.device == device && source.id == id) return source;
    }
    // A zero for each control of the device lets control.index address the table directly. Growing
    // sources_ can move its entries, so the returned reference must not outlive the next call.
    sources_.push_back(
        {device, id,
         std::vector<Vec2>(static_cast<std::size_t>(ControlPath::ControlCount(device)), Vec2(0.0f))});
    return sources_.back();
}

void InputDeviceState::Set(ControlId control, Vec2 value, int source) {
    Source& entry = SourceFor(control.device, source);
    if (ControlPath::Kind(control) == ControlKind::Button) value.y = 0.0f;
    entry.values[static_cast<std::size_t>(control.index)] = value;
    if (control.device == InputDeviceKind::Gamepad && ControlPath::Kind(control) == ControlKind::Button) {
        static const int up = ControlPath::IndexOf(InputDeviceKind::Gamepad, "dpad/up");
        static const int down = ControlPath::IndexOf(InputDeviceKind::Gamepad, "dpad/down");
        static const int left = ControlPath::IndexOf(InputDeviceKind::Gamepad, "dpad/left");
        static const int right = ControlPath::IndexOf(InputDeviceKind::Gamepad, "dpad/right");
        static const int dpad = ControlPath::IndexOf(InputDeviceKind::Gamepad, "dpad");
        // Opposite buttons cancel: left and right both at 1 give x = 0; up alone gives (0, 1).
        if (control.index == up || control.index == down || control.index == left || control.index == right) {
            auto& v = entry.values;
            v[static_cast<std::size_t>(dpad)] =
                Vec2(v[static_cast<std::size_t>(right)].x - v[static_cast<std::size_t>(left)].x,
                     v[static_cast<std::size_t>(up)].x - v[static_cast<std::size_t>(down)].x);
        }
    }
}

Vec2 InputDeviceState::Read(ControlId control) const {
    Vec2 best(0.0f);
    float bestLength = 0.0f;
    for (const Source& source : sources_) {
        if (source.device != control.device) continue;
        const Vec2 value = source.values[static_cast<std::size_t>(control.index)];
        const float length = glm::length(value);
        // Sources are not added up: (0.6, 0) and (0, -0.8) read as (0, -0.8). On a tie the earlier
        // source wins.
        if (length > bestLength) {
            best = value;
            bestLength = length;
        }
    }
    return best;
}

void InputDeviceState::RemoveSource(InputDeviceKind device, int source) {
    std::erase_if(sources_, [&](const Source& s) { return s.device == device && s.id == source; });
}

}  // namespace engine
