// The cost of the frame loop: one frame of 10,000 components with a trivial Update, beside a bare
// loop of virtual Update calls over the same 10,000 components; and one frame of 10,000 routines
// waiting on delays not yet due. The engine's frame should stay within 2x of the bare loop, and
// a waiting routine within 2x of a component update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kCount = 10'000;

class Counter : public blush::Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

class Idle : public blush::Component {};

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

void EngineFrameWithUpdates(benchmark::State& state) {
    blush::Engine engine(Quiet());
    for (int i = 0; i < kCount; ++i) blush::GameObject::Create("Object")->AddComponent<Counter>();
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(EngineFrameWithUpdates);

void BareVirtualLoop(benchmark::State& state) {
    blush::Engine engine(Quiet());
    std::vector<blush::Component*> list;
    for (int i = 0; i < kCount; ++i) list.push_back(blush::GameObject::Create("Object")->AddComponent<Counter>());
    for (auto _ : state) {
        for (blush::Component* component : list) component->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BareVirtualLoop);

blush::Routine WaitLong() { co_await blush::WaitForSeconds{1.0e6}; }

void EngineFrameWithWaitingRoutines(benchmark::State& state) {
    blush::Engine engine(Quiet());
    auto* owner = blush::GameObject::Create("Owner")->AddComponent<Idle>();
    for (int i = 0; i < kCount; ++i) owner->StartCoroutine(WaitLong());
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(EngineFrameWithWaitingRoutines);

void EmptyEngineFrame(benchmark::State& state) {
    blush::Engine engine(Quiet());
    engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(EmptyEngineFrame);

}  // namespace

BENCHMARK_MAIN();
