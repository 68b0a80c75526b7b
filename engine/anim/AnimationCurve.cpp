/*
 * Evaluates a float curve by cubic Hermite interpolation and prepares the keys it reads. The
 * constructor and AddKey keep the keys ordered by time, and Evaluate relies on that order for its
 * range checks and its segment search. FillTangents works from neighbouring keys, so tangents it
 * wrote do not follow a key that AddKey later puts beside them.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kScanKeys = 8;
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    keys_.insert(at, key);
}

void AnimationCurve::FillTangents(TangentMode mode, const std::vector<bool>& keep) {
    const std::size_t n = keys_.size();
    auto slope = [this](std::size_t a, std::size_t b) {
        const float span = keys_[b].time - keys_[a].time;
        // Keys at the same time have no finite slope; 0 avoids the division.
        return span > 0.0f ? (keys_[b].value - keys_[a].value) / span : 0.0f;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (i < keep.size() && keep[i]) continue;
        Keyframe& key = keys_[i];
        switch (mode) {
            case TangentMode::Flat:
                key.inTangent = key.outTangent = 0.0f;
                break;
            case TangentMode::Smooth:
                // Keys (0, 0), (1, 3), (2, 2), as time and value, give the middle one (2 - 0) / 2
                // = 1.
                key.inTangent = key.outTangent = (i == 0 || i + 1 == n) ? 0.0f : slope(i - 1, i + 1);
                break;
            case TangentMode::Linear:
                key.inTangent = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
                key.outTangent = i + 1 < n ? slope(i, i + 1) : key.inTangent;
                break;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after time; the segment runs from the key before it. Clips have a handful of
    // keys per curve, where a forward scan beats a binary search.
    auto next = keys_.begin() + 1;
    if (keys_.size() <= kScanKeys) {
        while (next->time <= time) ++next;
    } else {
        next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
    }
    // The range checks above leave k0.time <= time < k1.time, so span is positive even where keys
    // share a time.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second, so span scales them to the segment. From (0, 0) to (2, 4) with both
    // tangents 2, time 0.5 gives s = 0.25 and 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
