// Stored settings: the cost of one committed write and of one read, on a real file, and of
// opening a file at start-up with each check (none, quick, full) over a typical number of keys.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A settings file in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        // mkdtemp writes the chosen name over the trailing X characters, so the path must sit in a
        // mutable string.
        std::string pattern = (fs::temp_directory_path() / "blush-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        _log.SetEcho(stderr);
        _store = std::make_unique<blush::SettingsStore>(_log, _folder / "settings.db");
    }
    ~BenchStore() {
        // Members are destroyed only after this body, so without the reset the store would still
        // be alive while its folder is removed.
        _store.reset();
        // With an error_code a failed removal is reported here instead of being thrown out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    blush::SettingsStore& Store() { return *_store; }

private:
    fs::path _folder;
    blush::Logger _log;
    std::unique_ptr<blush::SettingsStore> _store;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore bench;
    std::int32_t value = 0;
    for (auto _ : state)
        bench.Store().SetInt("Coins", ++value);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
    BenchStore bench;
    std::string value = R"({"level":12,"colors":["#ff3366","#ffcc99"],"stars":3})";
    std::int32_t counter = 0;
    for (auto _ : state) {
        // Only the last character changes, cycling through the digits, so each write differs from
        // the one before at an unchanged length.
        value.back() = static_cast<char>('0' + (++counter % 10));
        bench.Store().SetString("LevelState", value);
    }
}
BENCHMARK(BM_SetString);

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    // Filled before the timed loop, so the read picks one key out of a hundred and the writes are
    // not measured.
    for (int i = 0; i < 100; ++i)
        bench.Store().SetInt("Key" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Store().GetInt("Key42"));
}
BENCHMARK(BM_GetInt);

// Opening a settings file of `range(0)` keys (as the engine does at start-up) with the check of
// `range(1)`: 0 none, 1 quick (the default), 2 full.
void BM_Open(benchmark::State& state) {
    BenchStore bench;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        bench.Store().SetString("Key" + std::to_string(i), "value of a typical setting " + std::to_string(i));
    bench.Store().Flush();
    const fs::path file = bench.Store().File();
    const auto check = static_cast<blush::SettingsStore::OpenCheck>(state.range(1));
    blush::Logger log;
    for (auto _ : state) {
        blush::SettingsStore store(log, file, check);
        benchmark::DoNotOptimize(store.GetInt("CurrentLevel"));
    }
}
BENCHMARK(BM_Open)->ArgsProduct({{50, 1000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
