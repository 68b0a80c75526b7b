#pragma once

#include <vector>

#include "engine/input/ControlPath.h"
#include "engine/math/Vector.h"

namespace engine {

// Current values of every control, per source. A source is one thing that drives a device:
// a physical pad (its SDL instance id, >= 0), the keyboard or mouse itself (0), the on-screen
// controls, or the --input timeline. A control reads as the strongest of its sources: the
// highest button value, the longest vector.
class InputDeviceState {
public:
    static constexpr int kPhysicalSource = 0;
    static constexpr int kOnScreenSource = -1;
    static constexpr int kScriptSource = -2;

    // Buttons use value.x; vectors use both. The gamepad's d-pad vector follows its buttons.
    void Set(ControlId control, Vec2 value, int source);
    Vec2 Read(ControlId control) const;
    // Drops a source (an unplugged pad); its controls read as released.
    void RemoveSource(InputDeviceKind device, int source);
    void Clear() { sources_.clear(); }

private:
    struct Source {
        InputDeviceKind device;
        int id;
        std::vector<Vec2> values;
    };
    Source& SourceFor(InputDeviceKind device, int id);

    std::vector<Source> sources_;
};

}  // namespace engine
