#pragma once

#include <string>

namespace engine {

// How a bake went. A failed bake leaves the navigation mesh that was there before.
struct NavBakeResult {
    bool ok = false;
    std::string error;  // why it failed; empty on success
    int polygons = 0;   // polygons of the new mesh
    int vertices = 0;

    explicit operator bool() const { return ok; }
};

}  // namespace engine
