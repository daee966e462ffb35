// The development collector: requests stored per second from 8 concurrent loopback clients
// sending event bodies, into a SQLite file and into a PostgreSQL database, against the same clients
// hitting a server that answers without storing.
#include <benchmark/benchmark.h>

#include <httplib.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/collector/CollectorServer.h"
#include "app/collector/CollectorStore.h"
#include "engine/core/Engine.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/util/RecordJson.h"

namespace blush {
namespace {

constexpr int kClients = 8;
constexpr int kRequestsPerClient = 250;
constexpr const char* kApp = "pelluce-blush-android";

// Event bodies as the SDK writes them, each one different (a resend is counted, not stored).
std::vector<std::string> Bodies() {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    std::vector<std::string> bodies;
    for (int i = 0; i < kClients * kRequestsPerClient; ++i) {
        EventData body;
        body.type = "bench_event";
        body.user_id = "u-" + std::to_string(i % 17);
        body.custom_data = "{\"n\": \"" + std::to_string(i) + "\"}";
        bodies.push_back(ToJson(body));
    }
    return bodies;
}

// Sends every body once, from kClients threads, to `port`; how many were answered 200.
int Send(int port, const std::vector<std::string>& bodies) {
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            const httplib::Headers headers{{"x-app-id", kApp}};
            for (int i = c; i < static_cast<int>(bodies.size()); i += kClients) {
                const auto result =
                    client.Post("/dev/v1/event", headers, bodies[static_cast<std::size_t>(i)], "application/json");
                if (result && result->status == 200) ++answered;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    return answered;
}

// Stores every body through a collector on the store at `location`, empty at the start of each
// run; `clear` empties it.
template <class Clear>
void StoreEvents(benchmark::State& state, const std::string& location, Clear clear) {
    const std::vector<std::string> bodies = Bodies();
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        if (!clear(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::unique_ptr<collector::CollectorStore> store = collector::CollectorStore::Open(location, error);
        if (!store) {
            state.SkipWithError(error.c_str());
            return;
        }
        collector::CollectorConfig config;
        config.apps = {kApp};
        collector::CollectorServer server(*store, config, {});
        if (!server.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const int answered = Send(server.Port(), bodies);
        state.PauseTiming();
        if (answered != static_cast<int>(bodies.size())) state.SkipWithError("not every request was stored");
        server.Stop();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bodies.size()));
}

void BM_Collector_StoresEvents(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-collector-" + std::to_string(::getpid()) + ".db");
    StoreEvents(state, file.string(), [&](std::string&) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
        return true;
    });
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// The shared store, on the PostgreSQL database VESK_BENCH_POSTGRES names (for example
// VESK_BENCH_POSTGRES=$(scripts/pgstore start)); its collector tables are dropped before each run.
void BM_Collector_StoresEventsShared(benchmark::State& state) {
    const char* url = std::getenv("VESK_BENCH_POSTGRES");
    if (url == nullptr || *url == '\0') {
        state.SkipWithError("VESK_BENCH_POSTGRES names no PostgreSQL database");
        return;
    }
    StoreEvents(state, url, [&](std::string& error) {
        PGconn* connection = PQconnectdb(url);
        PGresult* result = PQexec(connection, "DROP TABLE IF EXISTS requests, vesk_collector_schema");
        const bool dropped = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!dropped) error = PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
        return dropped;
    });
}

void BM_Collector_AnswerOnly(benchmark::State& state) {
    const std::vector<std::string> bodies = Bodies();
    for (auto _ : state) {
        state.PauseTiming();
        // Set up as the collector's own server is, so only the storing differs.
        httplib::Server server;
        server.set_keep_alive_timeout(2);
        server.set_read_timeout(5, 0);
        server.set_payload_max_length(256 * 1024);
        server.Post(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{}", "application/json");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread listening([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        state.ResumeTiming();
        Send(port, bodies);
        state.PauseTiming();
        server.stop();
        listening.join();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bodies.size()));
}

BENCHMARK(BM_Collector_StoresEvents)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Collector_StoresEventsShared)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Collector_AnswerOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace blush

BENCHMARK_MAIN();
