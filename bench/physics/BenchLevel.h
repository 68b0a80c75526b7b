/*
 * Builds the seeded level that the navigation and physics benchmarks run on, and holds the layer
 * numbers and piece sizes they share. BuildLevel lays PieceMesh grids end to end along z, then
 * scatters boxes over them; a bench that needs just one patch of ground can call PieceMesh by
 * itself. Both functions seed their own generator, so a given seed repeats the same level from run
 * to run and timings stay comparable.
 */
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine::bench {

// Layers are bit positions, not masks: a query shifts them, so layer 9 becomes 1u << 9 = 512.
inline constexpr int kGroundLayer = 0;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kEnemyLayer = 10;
inline constexpr float kPieceLength = 20.0f;  // metres along z
inline constexpr float kPieceWidth = 24.0f;   // metres along x

// One ground piece: a gently rolling grid of 2 m quads, wound to face up.
inline TriangleMesh PieceMesh(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> bump(-0.15f, 0.15f);
    TriangleMesh mesh;
    // 24 / 2 = 12 quads across and 20 / 2 = 10 along. The cast truncates, so a size that is not a
    // multiple of 2 would leave the grid short of its far edge.
    constexpr int across = static_cast<int>(kPieceWidth / 2.0f);
    constexpr int along = static_cast<int>(kPieceLength / 2.0f);
    for (int j = 0; j <= along; ++j) {
        for (int i = 0; i <= across; ++i) {
            const bool seam = j == 0 || j == along;  // pieces meet without steps
            mesh.vertices.push_back({-kPieceWidth / 2 + 2.0f * i, seam ? 0.0f : bump(random), 2.0f * j});
        }
    }
    // Must match the push order above: i runs fastest, with across + 1 = 13 vertices to a row, so
    // at(2, 1) is 15.
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (across + 1) + i); };
    for (int j = 0; j < along; ++j) {
        for (int i = 0; i < across; ++i) {
            mesh.triangles.insert(mesh.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh.triangles.insert(mesh.triangles.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    return mesh;
}

// A level 200 m long: 10 ground pieces laid along z and 40 box obstacles (rocks, walls) on them.
inline void BuildLevel(World& world, std::uint32_t seed = 7) {
    World::BuildScope scope(world);
    std::mt19937 random(seed);
    for (int p = 0; p < 10; ++p) {
        SceneObject& piece = world.CreateObject("Piece");
        piece.SetLayer(kGroundLayer);
        piece.GetTransform().SetPosition({0, 0, kPieceLength * static_cast<float>(p)});
        piece.AddComponent<MeshCollider>().mesh = PieceMesh(seed + static_cast<std::uint32_t>(p));
    }
    std::uniform_real_distribution<float> x(-9.0f, 9.0f);
    // Centres keep 3 m from both ends and x stays within 9 of the 12 m half width. The widest box,
    // 3.5 m square, reaches 2.47 m at its corner, so at any yaw it stays over the ground.
    std::uniform_real_distribution<float> z(3.0f, 10.0f * kPieceLength - 3.0f);
    std::uniform_real_distribution<float> edge(0.8f, 3.5f);
    std::uniform_real_distribution<float> yaw(0.0f, 90.0f);
    for (int o = 0; o < 40; ++o) {
        SceneObject& rock = world.CreateObject("Obstacle");
        rock.SetLayer(kObstacleLayer);
        const Vec3 size{edge(random), edge(random), edge(random)};
        rock.GetTransform().SetPosition({x(random), size.y / 2, z(random)});
        rock.GetTransform().SetEulerAngles({0, yaw(random), 0});
        rock.AddComponent<BoxCollider>().size = size;
    }
}

}  // namespace engine::bench
