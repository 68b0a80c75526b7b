#pragma once

namespace engine {

inline float Clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Moves current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);

// value wrapped into [0, length).
float Repeat(float value, float length);

// The shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// Critically damped spring towards target: reaches it in about smoothTime seconds with no
// overshoot. velocity is the caller's state, carried from frame to frame. No speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// SmoothDamp for angles in degrees: follows the shorter arc across the ±180 seam.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
