#pragma once

#include <atomic>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/PropertyTrack.h"
#include "engine/anim/TransformTrack.h"

namespace engine {

// Keyframed local transforms of named child objects, keyframed float fields of components,
// and events. A clip is built once (from a data file or in code) and then shared, unchanged,
// by every animator or clip player that plays it.
//
// File format (times in seconds, angles in degrees; keys in rising time order):
//   {"name": "Attack1", "length": 0.8,
//    "transforms": [{"path": "Body/ArmR", "tangents": "smooth",
//                    "position": [{"t": 0, "v": [0, 1.2, 0]}, ...],
//                    "rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.4, "v": [-120, 0, 0], "in": [0, 0, 0],
//                    "out": [0, 0, 0]}]}],
//    "properties": [{"path": "", "component": "Light", "field": "intensity", "keys": [{"t": 0, "v": 2}]}],
//    "events": [{"t": 0.3, "operation": "ShowWeaponCollider1", "int": 1}]}
// "name" defaults to the file's stem, "length" to the time of the last key or event.
// "in"/"out" tangents are optional per key; missing ones follow the track's "tangents" mode
// ("smooth" by default, "linear", "flat").
class AnimationClip {
public:
    explicit AnimationClip(std::string name = "");

    // Reads a clip; ContentError naming fileName and the JSON path (below jsonPath) of a fault.
    // Property tracks must name a registered component type and one of its float fields.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document,
                                                   const std::string& fileName,
                                                   const std::string& jsonPath = "");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The set length, or else the time of the last key or event (0 for an empty clip).
    float Length() const;
    // seconds > 0; std::invalid_argument otherwise.
    void SetLength(float seconds);

    // Building in code; a clip that is already shared must not change.
    TransformTrack& AddTransformTrack(std::string path);
    // std::invalid_argument when the component type is not registered or the field is not one of its float
    // fields.
    void AddPropertyTrack(PropertyTrack track);
    // Events are kept in time order; events of the same time fire in the order they were added.
    void AddEvent(AnimationEvent event);

    // A clip read from a file may still be baking its rotations (on a thread of their own while
    // the loading goes on): the first call waits for that.
    const std::vector<TransformTrack>& TransformTracks() const {
        if (!baked_.done.load(std::memory_order_acquire)) WaitForBake();
        return transforms_;
    }
    const std::vector<PropertyTrack>& PropertyTracks() const { return properties_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Appends, in time order, the events that playback passes when it moves from `from` to `to`
    // seconds. Times are unwrapped: a looping clip's time keeps rising past its length, and an
    // event fires once in every pass it is crossed (so a long step that skips several passes
    // fires it several times). An event exactly at `from` counts only when includeFrom is set
    // (the first step after the clip started); one exactly at `to` always counts.
    void CollectEvents(double from, double to, bool includeFrom, bool loop,
                       std::vector<const AnimationEvent*>& out) const;

    // The time within the clip at which to sample for a playback time: wrapped for a loop,
    // held at the end otherwise.
    float SampleTime(double time, bool loop) const;

    // Empty when component type `component` is registered and `field` is one of its float
    // fields; otherwise what is wrong.
    static std::string CheckAnimatableField(const std::string& component, const std::string& field);

private:
    void BakeRotations();
    void WaitForBake() const;

    // False while the rotation tracks of a clip read from a file wait to be baked. Clips built
    // in code copy it with the rest; one read from a file is only shared, never copied.
    struct BakeFlag {
        std::atomic<bool> done{true};
        BakeFlag() = default;
        BakeFlag(const BakeFlag& other) : done(other.done.load(std::memory_order_acquire)) {}
        BakeFlag& operator=(const BakeFlag& other) {
            done.store(other.done.load(std::memory_order_acquire), std::memory_order_release);
            return *this;
        }
    };
    BakeFlag baked_;
    std::string name_;
    float length_ = 0.0f;  // 0: from the keys and events
    std::vector<TransformTrack> transforms_;
    std::vector<PropertyTrack> properties_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
