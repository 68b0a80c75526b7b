#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {

class Empty : public engine::BehaviourOf<Empty> {
protected:
    void Update() override {}
};

// One frame with N objects that each carry an empty behaviour: the fixed cost of the frame loop.
void FrameWithEmptyBehaviours(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("Object").AddComponent<Empty>();
    world.Tick(1.0 / 60.0);
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithEmptyBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
