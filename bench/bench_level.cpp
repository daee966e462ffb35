// A level's costs: the confirm's average colour beside a vectorised read of the same texels, the
// whole confirm (the read of the painted texture, the copy kept as the last measurement's texels,
// the average), a whole level played headless by the bot, and the peak memory of
// `blush autoplay --levels 6`.
//
// The read limit is `VectorByteSum`: every byte of the buffer added with the widest vector sum the
// processor has. A benchmark measured against it reports "x_read", its time over one such read of
// the same bytes, both in thread CPU time.
//
// The level benchmarks play the game's own content when its scenes hold pots and a customer,
// else the autoplay tests' fixture project; the label says which.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/scoring/OpaqueSums.h"
#include "game/makeup/scoring/PrintChange.h"
#include "tests/app/autoplay/AutoplayFixture.h"

extern char** environ;

namespace {

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

// Texels as a painted region holds them: random colours, a fifth of them outside the mask
// (alpha 0).
std::vector<blush::Color32> Region(int size) {
    blush::Random random(5);
    std::vector<blush::Color32> texels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (blush::Color32& texel : texels) {
        const std::uint32_t bits = random.NextUInt();
        texel = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
                 static_cast<std::uint8_t>(random.Value() < 0.2f ? 0 : 255)};
    }
    return texels;
}

// The byte sum of the read limit, one 64-bit lane total per 8 bytes (the sum of absolute
// differences against zero), on each instruction set.
std::uint64_t ByteSumTail(const unsigned char* bytes, std::size_t from, std::size_t count) {
    std::uint64_t total = 0;
    for (std::size_t i = from; i < count; ++i) total += bytes[i];
    return total;
}

#if defined(__x86_64__)
std::uint64_t ByteSumSse2(const unsigned char* bytes, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;
    std::size_t i = 0;
#pragma GCC unroll 4
    for (; i + 16 <= count; i += 16)
        total = _mm_add_epi64(total, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)), zero));
    std::uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), total);
    return lanes[0] + lanes[1] + ByteSumTail(bytes, i, count);
}

__attribute__((target("avx2"))) std::uint64_t ByteSumAvx2(const unsigned char* bytes, std::size_t count) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i total = zero;
    std::size_t i = 0;
#pragma GCC unroll 4
    for (; i + 32 <= count; i += 32)
        total = _mm256_add_epi64(total,
                                 _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i)), zero));
    std::uint64_t lanes[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), total);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + ByteSumTail(bytes, i, count);
}

__attribute__((target("avx512f,avx512bw"))) std::uint64_t ByteSumAvx512(const unsigned char* bytes, std::size_t count) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i total = zero;
    std::size_t i = 0;
#pragma GCC unroll 4
    for (; i + 64 <= count; i += 64) total = _mm512_add_epi64(total, _mm512_sad_epu8(_mm512_loadu_si512(bytes + i), zero));
    std::uint64_t lanes[8];
    _mm512_storeu_si512(lanes, total);
    std::uint64_t sum = ByteSumTail(bytes, i, count);
    for (const std::uint64_t lane : lanes) sum += lane;
    return sum;
}
#endif

const char* InstructionsName(blush::SumInstructions instructions) {
    switch (instructions) {
        case blush::SumInstructions::Sse2: return "sse2";
        case blush::SumInstructions::Avx2: return "avx2";
        case blush::SumInstructions::Avx512: return "avx512";
        default: return "portable";
    }
}

// The widest byte sum this processor runs, on the same instructions the average picks.
std::uint64_t WidestByteSum(const unsigned char* bytes, std::size_t count) {
#if defined(__x86_64__)
    switch (blush::OpaqueSums::Widest()) {
        case blush::SumInstructions::Avx512: return ByteSumAvx512(bytes, count);
        case blush::SumInstructions::Avx2: return ByteSumAvx2(bytes, count);
        default: return ByteSumSse2(bytes, count);
    }
#else
    return ByteSumTail(bytes, 0, count);
#endif
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Thread CPU seconds of one widest vector read of `count` bytes: the median of several passes,
// taken right after the benchmark's own loop so that the bytes sit where that loop left them.
double VectorReadSeconds(const void* bytes, std::size_t count) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    benchmark::DoNotOptimize(WidestByteSum(data, count));
    std::vector<double> passes(15);
    for (double& pass : passes) {
        const double start = ThreadSeconds();
        benchmark::DoNotOptimize(WidestByteSum(data, count));
        pass = ThreadSeconds() - start;
    }
    std::nth_element(passes.begin(), passes.begin() + 7, passes.end());
    return passes[7];
}

// Sets "x_read": the loop's thread CPU seconds per iteration over one vector read of the bytes.
void ReportReadRatio(benchmark::State& state, double loopSeconds, const void* bytes, std::size_t count) {
    if (state.iterations() == 0) return;
    const double perIteration = loopSeconds / static_cast<double>(state.iterations());
    state.counters["x_read"] = perIteration / VectorReadSeconds(bytes, count);
}

void AverageColor(benchmark::State& state) {
    const std::vector<blush::Color32> texels = Region(static_cast<int>(state.range(0)));
    const double start = ThreadSeconds();
    for (auto _ : state) benchmark::DoNotOptimize(blush::PrintChange::AverageColor(texels));
    const double loop = ThreadSeconds() - start;
    const std::size_t bytes = texels.size() * sizeof(blush::Color32);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.SetLabel(InstructionsName(blush::OpaqueSums::Widest()));
    ReportReadRatio(state, loop, texels.data(), bytes);
}
BENCHMARK(AverageColor)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The masked sums on each instruction set this processor runs (second argument: 0 portable,
// 1 SSE2, 2 AVX2, 3 AVX-512).
void OpaqueSumsOn(benchmark::State& state) {
    const auto instructions = static_cast<blush::SumInstructions>(state.range(1));
    if (!blush::OpaqueSums::Supported(instructions)) {
        state.SkipWithError("this processor lacks these instructions");
        return;
    }
    const std::vector<blush::Color32> texels = Region(static_cast<int>(state.range(0)));
    const double start = ThreadSeconds();
    for (auto _ : state) benchmark::DoNotOptimize(blush::OpaqueSums::Of(texels, instructions));
    const double loop = ThreadSeconds() - start;
    const std::size_t bytes = texels.size() * sizeof(blush::Color32);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.SetLabel(InstructionsName(instructions));
    ReportReadRatio(state, loop, texels.data(), bytes);
}
BENCHMARK(OpaqueSumsOn)->ArgsProduct({{1024, 2048}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

// The read limit: every byte of the same buffer added with the widest vector sum.
void VectorByteSum(benchmark::State& state) {
    const std::vector<blush::Color32> texels = Region(static_cast<int>(state.range(0)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(texels.data());
    const std::size_t count = texels.size() * sizeof(blush::Color32);
    for (auto _ : state) benchmark::DoNotOptimize(WidestByteSum(bytes, count));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(count));
    state.SetLabel(InstructionsName(blush::OpaqueSums::Widest()));
}
BENCHMARK(VectorByteSum)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// Every byte of the same buffer added one at a time into a 64-bit total, as the compiler makes of
// a plain loop: far below the read limit, kept for comparison with older figures.
void PlainByteSum(benchmark::State& state) {
    const std::vector<blush::Color32> texels = Region(static_cast<int>(state.range(0)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(texels.data());
    const std::size_t count = texels.size() * sizeof(blush::Color32);
    const double start = ThreadSeconds();
    for (auto _ : state) {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < count; ++i) total += bytes[i];
        benchmark::DoNotOptimize(total);
    }
    const double loop = ThreadSeconds() - start;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(count));
    ReportReadRatio(state, loop, bytes, count);
}
BENCHMARK(PlainByteSum)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// A level reduced to one measured region: its paint layer of size x size texels, the region
// manager and the measurement, past the measurement's start-up second.
struct ConfirmBench {
    explicit ConfirmBench(int size) {
        blush::GameObject::Create("EventManager")->AddComponent<blush::EventManager>();
        blush::GameObject* face = blush::GameObject::Create("Face");
        face->AddComponent<blush::MeshFilter>()->SetSharedMesh(plane.get());
        blush::MeshRenderer* renderer = face->AddComponent<blush::MeshRenderer>();
        blush::PaintableTexture* layer = face->AddComponent<blush::PaintableTexture>();
        layer->SetSize(size, size);
        layer->PaintedTexture()->SetPixels32(Region(size));
        layer->PaintedTexture()->Apply();
        blush::GameObject* managers = blush::GameObject::Create("Managers");
        blush::PaintableObject region;
        region.PaintableTexture = layer;
        region.Renderer = renderer;
        managers->AddComponent<blush::CharPositionManager>()->PaintableObjects().push_back(region);
        measure = managers->AddComponent<blush::PrintChange>();
        engine.RunFor(blush::PrintChange::kStartUpDelay + 0.1);
    }

    blush::Engine engine{Quiet()};
    std::unique_ptr<blush::Mesh> plane = blush::MeshBuilder::Plane(1.0f, 1.0f, 1);
    blush::PrintChange* measure = nullptr;
};

void WholeConfirm(benchmark::State& state) {
    ConfirmBench bench(static_cast<int>(state.range(0)));
    const blush::Texture* painted = bench.measure->MainTexture();
    if (!painted) {
        state.SkipWithError("the measurement selected no texture");
        return;
    }
    const double start = ThreadSeconds();
    for (auto _ : state) {
        bench.measure->ChangeCheck();
        benchmark::DoNotOptimize(bench.measure->Color());
    }
    const double loop = ThreadSeconds() - start;
    const std::size_t bytes = painted->PixelData().size() * sizeof(blush::Color32);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    ReportReadRatio(state, loop, painted->PixelData().data(), bytes);
}
BENCHMARK(WholeConfirm)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The content the level benchmarks play.
struct LevelContent {
    std::filesystem::path assets;
    const char* label;
};

const LevelContent& Content() {
    static const auto fixture = std::make_unique<blush::test::autoplay::FixtureProject>();
    static const LevelContent content = blush::test::autoplay::GameContentPresent()
                                            ? LevelContent{blush::test::autoplay::GameAssets(), "game content"}
                                            : LevelContent{fixture->Path(), "fixture"};
    return content;
}

class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// One level from the first scene on, played by the bot at full skill; "speedup" is game time
// over wall time.
void WholeLevelHeadless(benchmark::State& state) {
    NullBuffer nothing;
    std::ostream out(&nothing);
    blush::AutoplayOptions options;
    options.assetsFolder = Content().assets;
    options.echoLog = false;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        const blush::AutoplayRun run = blush::RunAutoplay(options, out, out);
        if (run.exitCode != blush::kAutoplayPlayed) {
            state.SkipWithError(run.message.c_str());
            return;
        }
        gameSeconds += run.gameSeconds;
    }
    state.SetLabel(Content().label);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeLevelHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the `peak_rss` launcher reports of one fresh child.
struct FreshRun {
    long peakKb = 0;
    int code = -1;
    double cpuSeconds = 0.0;
};

// The game's executable next to this benchmark's build folder, and the launcher beside it.
struct FreshPrograms {
    std::filesystem::path blush;
    std::filesystem::path launcher;
};

std::optional<FreshPrograms> FindPrograms(benchmark::State& state) {
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    FreshPrograms programs{here.parent_path() / "app" / "blush", here / "peak_rss"};
    for (const std::filesystem::path& program : {programs.blush, programs.launcher}) {
        if (!std::filesystem::exists(program)) {
            state.SkipWithError(("no executable at " + program.string()).c_str());
            return std::nullopt;
        }
    }
    return programs;
}

// Runs `words` (the launcher first) and reads its report; nothing when it could not start or
// report.
std::optional<FreshRun> RunFresh(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int report[2];
    if (pipe(report) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    posix_spawn_file_actions_addclose(&actions, report[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    std::string line;
    char chunk[128];
    for (ssize_t got; spawned == 0 && (got = read(report[0], chunk, sizeof chunk)) > 0;)
        line.append(chunk, static_cast<std::size_t>(got));
    close(report[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    FreshRun run;
    if (waitpid(child, &status, 0) != child ||
        std::sscanf(line.c_str(), "%ld %d %lf", &run.peakKb, &run.code, &run.cpuSeconds) != 3)
        return std::nullopt;
    return run;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `blush autoplay --levels 6` as a fresh process: "max_rss_MB" is its own peak resident memory
// and "cpu_s" its own CPU time (user + system). A child forked or spawned from this program
// would start from this program's peak, so the game is started by the small `peak_rss`
// launcher, whose child owes it next to nothing; "bench_rss_MB" is this program's own peak,
// for comparison.
void SixLevelsPeakMemory(benchmark::State& state) {
    const std::optional<FreshPrograms> programs = FindPrograms(state);
    if (!programs) return;
    double peakKb = 0.0;
    std::vector<double> cpu;
    for (auto _ : state) {
        const std::optional<FreshRun> run = RunFresh({programs->launcher.string(), programs->blush.string(), "autoplay",
                                                      "--levels", "6", "--assets", Content().assets.string()});
        if (!run || run->code != 0) {
            state.SkipWithError("blush autoplay --levels 6 did not exit with 0");
            break;
        }
        peakKb = std::max(peakKb, static_cast<double>(run->peakKb));
        cpu.push_back(run->cpuSeconds);
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    state.SetLabel(Content().label);
    state.counters["max_rss_MB"] = peakKb / 1024.0;
    state.counters["cpu_s"] = Median(cpu);
    state.counters["bench_rss_MB"] = static_cast<double>(self.ru_maxrss) / 1024.0;
}
BENCHMARK(SixLevelsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// `blush sim` from its start to the first scene's first frame, as a fresh process: "cpu_ms" is
// its CPU time (user + system), median of the iterations. The headless commands load none of
// the window's libraries (the window is a module that only `play` opens). With
// BLUSH_BENCH_HEADLESS naming a `blush` built without the window layer (BLUSH_WINDOW=OFF, as
// scripts/bench builds one), the two start alternately and "to_headless" is the ratio of their
// medians ("wall_to_headless" of their wall times).
void SimStartUp(benchmark::State& state) {
    const std::optional<FreshPrograms> programs = FindPrograms(state);
    if (!programs) return;
    const char* headlessSetting = std::getenv("BLUSH_BENCH_HEADLESS");
    const std::filesystem::path headless = headlessSetting != nullptr ? headlessSetting : "";
    if (!headless.empty() && !std::filesystem::exists(headless)) {
        state.SkipWithError(("BLUSH_BENCH_HEADLESS names no executable: " + headless.string()).c_str());
        return;
    }
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "blush-bench-start.sim";
    std::FILE* file = std::fopen(script.c_str(), "w");
    if (!file) {
        state.SkipWithError("cannot write the start-up script");
        return;
    }
    std::fputs("frames 1\n", file);
    std::fclose(file);
    // CPU and wall milliseconds of one fresh start of `blush`; nothing when it failed.
    const auto start = [&](const std::filesystem::path& blush) -> std::optional<std::pair<double, double>> {
        const auto began = std::chrono::steady_clock::now();
        const std::optional<FreshRun> run = RunFresh(
            {programs->launcher.string(), blush.string(), "sim", "--assets", Content().assets.string(), script.string()});
        const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - began;
        if (!run || run->code != 0) return std::nullopt;
        return std::make_pair(run->cpuSeconds * 1000.0, wall.count());
    };
    std::vector<double> cpu, wall, headlessCpu, headlessWall;
    for (auto _ : state) {
        const auto run = start(programs->blush);
        if (!run) {
            state.SkipWithError("blush sim did not exit with 0");
            break;
        }
        cpu.push_back(run->first);
        wall.push_back(run->second);
        if (headless.empty()) continue;
        const auto other = start(headless);
        if (!other) {
            state.SkipWithError("the headless blush sim did not exit with 0");
            break;
        }
        headlessCpu.push_back(other->first);
        headlessWall.push_back(other->second);
    }
    std::filesystem::remove(script);
    state.counters["cpu_ms"] = Median(cpu);
    if (!headlessCpu.empty()) {
        state.counters["headless_cpu_ms"] = Median(headlessCpu);
        state.counters["to_headless"] = Median(cpu) / std::max(Median(headlessCpu), 1e-9);
        state.counters["wall_to_headless"] = Median(wall) / std::max(Median(headlessWall), 1e-9);
    }
}
BENCHMARK(SimStartUp)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
