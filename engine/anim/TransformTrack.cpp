#include "engine/anim/TransformTrack.h"

#include <algorithm>

#include "engine/math/Rotation.h"

namespace engine {

namespace {

// Below this a segment is not split further (a curve with a corner would split for ever).
constexpr float kShortestSpan = 1.0f / 1024.0f;

Quat SameHemisphere(const Quat& reference, const Quat& q) {
    return glm::dot(reference, q) < 0.0f ? -q : q;
}

Quat Blend(const Quat& a, const Quat& b, float s) {
    return glm::normalize(
        Quat{a.w + (b.w - a.w) * s, a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s});
}

}  // namespace

Vec3 TransformTrack::PositionAt(float time) const {
    return {position[0].Evaluate(time), position[1].Evaluate(time), position[2].Evaluate(time)};
}

Quat TransformTrack::EulerRotationAt(float time) const {
    // Euler() to the last bit, without normalizing its three constant axes on every key read.
    const Quat y = glm::angleAxis(rotation[1].Evaluate(time) * kDegToRad, kVecUp);
    const Quat x = glm::angleAxis(rotation[0].Evaluate(time) * kDegToRad, kVecRight);
    const Quat z = glm::angleAxis(rotation[2].Evaluate(time) * kDegToRad, kVecForward);
    return y * x * z;
}

void TransformTrack::BakeRotation() {
    rotationKeys.clear();
    std::vector<float> times;
    for (const AnimationCurve& curve : rotation) {
        for (const Keyframe& key : curve.Keys()) times.push_back(key.time);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    if (times.empty()) return;

    // Splits [a, b] in halves until blending its ends matches the curves at its quarters.
    // eulerB is EulerRotationAt(b), which the second half of a split segment already has.
    const auto segment = [this](float a, const Quat& qa, float b, const Quat& eulerB, auto& self) -> void {
        const Quat qb = SameHemisphere(qa, eulerB);
        // One quarter off by more than the tolerance splits: the others need not be looked at.
        static const AngleLimit tolerance(kRotationTolerance);
        const auto off = [&](float s) {
            return tolerance.ExceededBy(Blend(qa, qb, s), EulerRotationAt(a + (b - a) * s));
        };
        if (b - a > kShortestSpan && (off(0.25f) || off(0.5f) || off(0.75f))) {
            const float middle = 0.5f * (a + b);
            self(a, qa, middle, EulerRotationAt(middle), self);
            self(middle, rotationKeys.back().value, b, eulerB, self);
            return;
        }
        rotationKeys.push_back({b, qb});
    };
    rotationKeys.push_back({times.front(), EulerRotationAt(times.front())});
    for (std::size_t i = 1; i < times.size(); ++i)
        segment(times[i - 1], rotationKeys.back().value, times[i], EulerRotationAt(times[i]), segment);
}

Quat TransformTrack::RotationAt(float time) const {
    std::size_t hint = 0;
    return RotationAt(time, hint);
}

Quat TransformTrack::RotationAt(float time, std::size_t& hint) const {
    if (rotationKeys.empty()) return kQuatIdentity;
    if (time <= rotationKeys.front().time) return rotationKeys.front().value;
    if (time >= rotationKeys.back().time) return rotationKeys.back().value;
    // Segment i runs from key i to key i + 1; the time lies strictly inside the keys' span.
    const auto inside = [&](std::size_t i) {
        return i + 1 < rotationKeys.size() && rotationKeys[i].time <= time && time < rotationKeys[i + 1].time;
    };
    if (!inside(hint)) {
        if (inside(hint + 1)) {
            ++hint;
        } else {
            const auto next = std::upper_bound(rotationKeys.begin() + 1, rotationKeys.end(), time,
                                               [](float t, const RotationKey& key) { return t < key.time; });
            hint = static_cast<std::size_t>(next - rotationKeys.begin()) - 1;
        }
    }
    const RotationKey& k0 = rotationKeys[hint];
    const RotationKey& k1 = rotationKeys[hint + 1];
    return Blend(k0.value, k1.value, (time - k0.time) / (k1.time - k0.time));
}

// The latest end among all six curves: 1.5 for position and 2.0 for rotation give 2.0.
float TransformTrack::EndTime() const {
    float end = 0.0f;
    for (const auto* curves : {&position, &rotation}) {
        for (const AnimationCurve& curve : *curves) end = std::max(end, curve.EndTime());
    }
    return end;
}

}  // namespace engine
