#pragma once

namespace engine {

// One key of an AnimationCurve. Tangents are slopes in value units per second: inTangent
// shapes the segment that ends at this key, outTangent the one that starts here.
struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

}  // namespace engine
