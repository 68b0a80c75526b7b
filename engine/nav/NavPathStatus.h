#pragma once

namespace engine {

// What a path query found.
enum class NavPathStatus {
    NoPath,    // no mesh, or an end off the mesh
    Partial,   // the goal cannot be reached; the path ends at the nearest reachable point
    Complete,  // the path ends at the goal
};

}  // namespace engine
