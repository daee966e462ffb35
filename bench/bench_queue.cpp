// The SDK's retry queue: a frame that posts one request and rewrites the queue file against a
// frame with the network off, and reading a queue file of 10,000 requests back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/WallClock.h"
#include "sdk/analytics/SdkTypes.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/QueueData.h"
#include "tests/support/LoopbackServer.h"

namespace blush {
namespace {

// Posts go to a service on loopback that answers at once, over the desktop controller's own
// transport and outbox, as in a game.
struct QueueBench {
    explicit QueueBench(bool networkOn) {
        EngineOptions options;
        options.echoLog = false;
        options.analyticsUrl = networkOn ? server.Url("") : "";
        ::unsetenv("VESK_BASE_URL");
        engine = std::make_unique<Engine>(options);
        RegisterSdkTypes(engine->Types());
        engine->SetActiveScene(engine->CreateScene("Main"));
        engine->CreateObject("VeskSDK")->AddComponent<Vesk>();
        VeskAndroidPlugin::Init();
        Vesk::SetInit(true);
        RequestQueueSystem::RebuildQueue();
        for (int i = 0; i < 20; ++i) RequestQueueSystem::TryAddFailedRequest(Request(i, Now()));
    }
    static std::int64_t Now() { return Engine::Current().Wall().UtcNowMs(); }
    static VeskRequest Request(int i, std::int64_t lastTry = 0) {
        EventData body;
        body.type = "level_event_" + std::to_string(i);
        body.user_id = "u-1";
        VeskRequest request(RequestType::EVENT, body);
        request.lastTryTS = lastTry;
        return request;
    }
    test::LoopbackServer server;  // before the engine, whose posts go first
    std::unique_ptr<Engine> engine;
};

// With the network on, each frame queues one request, posts it and rewrites the queue file
// (off the frame); with it off, the frame has nothing to send.
void Frame(benchmark::State& state, bool networkOn) {
    QueueBench bench(networkOn);
    int i = 100;
    for (auto _ : state) {
        if (networkOn) RequestQueueSystem::AddToQueue(QueueBench::Request(i++));
        bench.engine->Step();
    }
    RequestQueueSystem::FlushQueueFile();
}

void BM_Frame_PostAndQueueFileRewrite(benchmark::State& state) { Frame(state, true); }
void BM_Frame_NetworkOff(benchmark::State& state) { Frame(state, false); }

void BM_RebuildQueue_10000(benchmark::State& state) {
    QueueBench bench(true);
    QueueData data;
    for (int i = 0; i < 10'000; ++i) data.queue.push_back(QueueBench::Request(i, 1'000));
    const std::string text = ToJson(data);
    for (auto _ : state) {
        state.PauseTiming();
        bench.engine = nullptr;
        EngineOptions options;
        options.echoLog = false;
        options.analyticsUrl = "https://api.vesk.pelluce.example";
        bench.engine = std::make_unique<Engine>(options);
        RegisterSdkTypes(bench.engine->Types());
        std::ofstream(bench.engine->App().PersistentDataPath() / RequestQueueSystem::QUEUE_DATA_FILE,
                      std::ios::binary)
            << text;
        state.ResumeTiming();
        RequestQueueSystem::RebuildQueue();
        benchmark::DoNotOptimize(RequestQueueSystem::FailedRequestQueue().size());
    }
}

BENCHMARK(BM_Frame_PostAndQueueFileRewrite);
BENCHMARK(BM_Frame_NetworkOff);
BENCHMARK(BM_RebuildQueue_10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blush

BENCHMARK_MAIN();
