#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"

namespace engine {

// A keyframed float field of a component: the first component of the registered type
// `component` on the object at `path` ("" is the animated object), field `field` of that
// type's field table (a Light's "intensity").
struct PropertyTrack {
    std::string path;
    std::string component;
    std::string field;
    AnimationCurve curve;
};

}  // namespace engine
