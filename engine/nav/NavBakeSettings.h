#pragma once

namespace engine {

// The agent a navigation mesh is baked for, and the voxel size of the bake.
struct NavBakeSettings {
    float agentRadius = 0.5f;  // metres kept from walls and edges, >= 0
    float agentHeight = 2.0f;  // metres of clearance needed, > 0
    float agentClimb = 0.4f;   // highest step walked up, metres, >= 0
    float agentSlope = 45.0f;  // steepest walkable slope, degrees, 0..89
    // Voxel edge in metres, > 0; about half the radius outdoors. Much below 0.1 makes bakes slow.
    float cellSize = 0.25f;
    float cellHeight = 0.125f;  // voxel height in metres, > 0; about half the cell size
};

}  // namespace engine
