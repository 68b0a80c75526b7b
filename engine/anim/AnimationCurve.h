#pragma once

#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/anim/TangentMode.h"

namespace engine {

// A float over time: cubic Hermite segments between keys, each segment shaped by the out
// tangent of its first key and the in tangent of its last. Before the first key the curve
// holds the first value, after the last key the last value. An empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (keys of equal time keep their order, and the
    // curve jumps there from the first to the last of them).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Inserts a key in time order, after any key of the same time.
    void AddKey(const Keyframe& key);
    // Sets the tangents of every key whose flag in keep is false (keep may be empty: all keys).
    void FillTangents(TangentMode mode, const std::vector<bool>& keep = {});

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    // Time of the last key, 0 when empty.
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
