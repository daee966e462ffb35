// A level's costs: the confirm's average colour beside a plain read of the same texels, the whole
// confirm (copy, read-back, average), a whole level played headless by the bot, and the peak
// memory of `blush autoplay --levels 6`.
//
// The level benchmarks play the game's own content when its scenes hold pots and a customer,
// else the autoplay tests' fixture project; the label says which.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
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

void AverageColor(benchmark::State& state) {
    const std::vector<blush::Color32> texels = Region(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(blush::PrintChange::AverageColor(texels));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(texels.size() * sizeof(blush::Color32)));
}
BENCHMARK(AverageColor)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The yardstick: every byte of the same buffer added into one 64-bit total.
void PlainByteSum(benchmark::State& state) {
    const std::vector<blush::Color32> texels = Region(static_cast<int>(state.range(0)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(texels.data());
    const std::size_t count = texels.size() * sizeof(blush::Color32);
    for (auto _ : state) {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < count; ++i) total += bytes[i];
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(count));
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
    if (!bench.measure->MainTexture()) {
        state.SkipWithError("the measurement selected no texture");
        return;
    }
    for (auto _ : state) {
        bench.measure->ChangeCheck();
        benchmark::DoNotOptimize(bench.measure->Color());
    }
    const auto bytes = static_cast<std::int64_t>(state.range(0) * state.range(0) * 4);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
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

// `blush autoplay --levels 6` as its own process; "max_rss_MB" is its peak resident memory.
void SixLevelsPeakMemory(benchmark::State& state) {
    const std::filesystem::path blush =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "blush";
    if (!std::filesystem::exists(blush)) {
        state.SkipWithError(("no blush executable at " + blush.string()).c_str());
        return;
    }
    const std::string program = blush.string(), assets = Content().assets.string();
    std::vector<std::string> words = {program, "autoplay", "--levels", "6", "--assets", assets};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    double peakKb = 0.0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start blush");
            break;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("blush autoplay --levels 6 did not exit with 0");
            break;
        }
        peakKb = std::max(peakKb, static_cast<double>(usage.ru_maxrss));
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetLabel(Content().label);
    state.counters["max_rss_MB"] = peakKb / 1024.0;
}
BENCHMARK(SixLevelsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
