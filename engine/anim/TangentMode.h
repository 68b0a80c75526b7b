#pragma once

namespace engine {

// How AnimationCurve::FillTangents chooses the tangents that a data file leaves out.
enum class TangentMode {
    Smooth,  // inner keys: slope between the two neighbours; first and last keys: flat
    Linear,  // each side takes the slope of its own segment: straight lines between keys
    Flat,    // every tangent 0: the value eases in and out at each key
};

}  // namespace engine
