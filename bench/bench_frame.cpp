// The cost of the frame loop: one frame of 10,000 components with a trivial Update, beside a bare
// loop of virtual Update calls over the same 10,000 components; and one frame of 10,000 routines
// waiting on delays not yet due. The engine's frame should stay within 2x of the bare loop, and
// a waiting routine within 2x of a component update.
//
// And the look-ups that components make every frame: the main camera in a scene of 50 objects,
// as kept between calls and as searched after each change of the scene, and 1,000 world points
// taken to the screen through a camera that stays put.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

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

// 49 objects of two components each, then the main camera on the 50th, so a search walks them all.
blush::Camera* FiftyObjectScene() {
    for (int i = 0; i < 49; ++i) blush::GameObject::Create("Object " + std::to_string(i))->AddComponent<Idle>();
    blush::GameObject* eye = blush::GameObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.0f, 1.0f, -10.0f});
    return eye->AddComponent<blush::Camera>();
}

void MainCameraAmongFiftyObjects(benchmark::State& state) {
    blush::Engine engine(Quiet());
    FiftyObjectScene();
    engine.Step();
    for (auto _ : state) benchmark::DoNotOptimize(blush::Camera::Main());
}
BENCHMARK(MainCameraAmongFiftyObjects);

// A tag set before every call changes the scene, so each call searches it: the cost of a search.
void MainCameraAmongFiftyObjectsChangedEachCall(benchmark::State& state) {
    blush::Engine engine(Quiet());
    FiftyObjectScene();
    blush::GameObject* other = blush::GameObject::Find("Object 3");
    engine.Step();
    for (auto _ : state) {
        other->SetTag("Untagged");
        benchmark::DoNotOptimize(blush::Camera::Main());
    }
}
BENCHMARK(MainCameraAmongFiftyObjectsChangedEachCall);

void WorldToScreenOfAThousandPoints(benchmark::State& state) {
    blush::Engine engine(Quiet());
    blush::Camera* camera = FiftyObjectScene();
    std::vector<blush::Vector3> points;
    for (int i = 0; i < 1000; ++i) points.push_back({0.001f * i, 0.002f * i, 0.5f + 0.001f * i});
    engine.Step();
    for (auto _ : state) {
        for (const blush::Vector3& point : points) benchmark::DoNotOptimize(camera->WorldToScreenPoint(point));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(WorldToScreenOfAThousandPoints);

}  // namespace

BENCHMARK_MAIN();
