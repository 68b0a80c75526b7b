// One hero move of the character mover: on open rolling ground, and pushing into a wall.
#include <benchmark/benchmark.h>

#include "bench/physics/BenchLevel.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::bench {
namespace {

constexpr int kHeroLayer = 8;
constexpr float kStride = 5.0f / 60.0f;  // a 5 m/s walk at 60 frames a second

// A ground piece with a wall along its +x side, and the hero's capsule on the piece. The
// hero's layer touches itself, as it does in the game's matrix.
struct MoverScene {
    explicit MoverScene(const Vec3& feet) {
        World::BuildScope scope(world);
        SceneObject& piece = world.CreateObject("Piece");
        piece.AddComponent<MeshCollider>().mesh = PieceMesh(7);
        SceneObject& wall = world.CreateObject("Wall");
        wall.SetLayer(kObstacleLayer);
        wall.GetTransform().SetPosition({6.0f, 1.5f, 10.0f});
        wall.AddComponent<BoxCollider>().size = {1.0f, 3.0f, 20.0f};
        SceneObject& hero = world.CreateObject("Hero");
        hero.SetLayer(kHeroLayer);
        hero.GetTransform().SetPosition(feet);
        mover = &hero.AddComponent<CharacterMover>();
        mover->radius = 0.35f;
        mover->height = 1.8f;
        mover->center = {0.0f, 0.9f, 0.0f};
    }
    // A few frames standing, to find the ground.
    void Settle() {
        for (int i = 0; i < 10; ++i) {
            world.Tick(1.0 / 60.0);
            mover->Move(kVecZero);
        }
    }
    World world;
    CharacterMover* mover = nullptr;
};

// Walks 2 m along z and back again, over and over, clear of the wall.
void BM_MoveOnOpenGround(benchmark::State& state) {
    MoverScene scene({-6.0f, 0.2f, 9.0f});
    scene.Settle();
    int frame = 0;
    for (auto _ : state) {
        const float direction = (frame++ / 24) % 2 == 0 ? 1.0f : -1.0f;
        scene.mover->Move({0.0f, 0.0f, direction * kStride});
    }
    state.counters["grounded"] = scene.mover->IsGrounded() ? 1 : 0;
}
BENCHMARK(BM_MoveOnOpenGround)->Unit(benchmark::kMicrosecond);

// Pushes straight into the wall; the hero stays where the wall stops it.
void BM_MovePushingIntoAWall(benchmark::State& state) {
    MoverScene scene({5.0f, 0.2f, 9.0f});
    scene.Settle();
    for (int i = 0; i < 30; ++i) scene.mover->Move({kStride, 0.0f, 0.0f});  // reach the wall
    for (auto _ : state) scene.mover->Move({kStride, 0.0f, 0.0f});
    state.counters["grounded"] = scene.mover->IsGrounded() ? 1 : 0;
}
BENCHMARK(BM_MovePushingIntoAWall)->Unit(benchmark::kMicrosecond);

// Walks into the wall at 45 degrees and slides along it, back and forth.
void BM_MoveSlidingAlongAWall(benchmark::State& state) {
    MoverScene scene({5.0f, 0.2f, 9.0f});
    scene.Settle();
    for (int i = 0; i < 30; ++i) scene.mover->Move({kStride, 0.0f, 0.0f});
    int frame = 0;
    for (auto _ : state) {
        const float direction = (frame++ / 24) % 2 == 0 ? 1.0f : -1.0f;
        scene.mover->Move(0.7071f * Vec3{kStride, 0.0f, direction * kStride});
    }
    state.counters["grounded"] = scene.mover->IsGrounded() ? 1 : 0;
}
BENCHMARK(BM_MoveSlidingAlongAWall)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::bench
