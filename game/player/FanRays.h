#pragma once

namespace game {

// The rays of a fan or a sweep, tried from the facing outwards, the left (negative) side of each
// pair first: 0, -s, +s, -2s, +2s, ... for ray i of spacing s degrees.
inline float FanAngle(int i, float spacing) {
    if (i == 0) return 0.0f;
    const int step = (i + 1) / 2;  // whole steps out: rays 1 and 2 are one step, 3 and 4 two
    return i % 2 == 1 ? -spacing * static_cast<float>(step) : spacing * static_cast<float>(step);
}

// An even ray count is raised to the next odd one and stored, so that the rays stand
// symmetrically about the facing; answers the count.
inline int RaiseToOdd(int& count) {
    if (count % 2 == 0) ++count;
    return count;
}

}  // namespace game
