// The cost of the tween step: advancing 10,000 running float tweens for one frame, beside a bare
// loop of 10,000 eased lerps written into the same floats (the work without the tween
// bookkeeping); the step should stay within 3x of the bare loop (the "ratio" counter of
// BM_TweenStepOverBareLoop, on thread CPU time) and well under 1 ms. And one whole sequence of 10
// steps, built and played to its end frame by frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 10'000;

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

// kTweens running float tweens into `values`, long enough never to end while measured; the
// engine's next step starts them.
void StartTweens(std::vector<float>& values) {
    for (int i = 0; i < kTweens; ++i) {
        float* target = &values[static_cast<std::size_t>(i)];
        blush::Tween::To([target] { return *target; }, [target](float v) { *target = v; },
                         static_cast<float>(i), 1.0e6f);
    }
}

// The yardstick: the eased lerps those tweens do, written out, into the same floats.
class BareLerps {
public:
    BareLerps() : _starts(kTweens, 0.0f), _changes(kTweens), _elapsed(kTweens, 0.0) {
        for (int i = 0; i < kTweens; ++i) _changes[static_cast<std::size_t>(i)] = static_cast<float>(i);
        benchmark::DoNotOptimize(_ease);
    }
    void Step(std::vector<float>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            _elapsed[i] += kDelta;
            const auto t = static_cast<float>(_elapsed[i] / kDuration);
            values[i] = _starts[i] + _changes[i] * blush::Easing::Evaluate(_ease, t);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }

private:
    static constexpr double kDelta = 1.0 / 60.0;
    static constexpr double kDuration = 1.0e6;
    std::vector<float> _starts;
    std::vector<float> _changes;
    std::vector<double> _elapsed;
    blush::Ease _ease = blush::kDefaultEase;
};

void BM_AdvanceTenThousandFloatTweens(benchmark::State& state) {
    blush::Engine engine(Quiet());
    std::vector<float> values(kTweens, 0.0f);
    StartTweens(values);
    engine.Step();  // the tweens start
    blush::TweenManager& tweens = blush::TweenManager::Current();
    for (auto _ : state) {
        tweens.Update();
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceTenThousandFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_BareEasedLerpsIntoTheSameFloats(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    BareLerps bare;
    for (auto _ : state) bare.Step(values);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_BareEasedLerpsIntoTheSameFloats)->Unit(benchmark::kMicrosecond);

std::int64_t ThreadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Each iteration runs one frame of the manager over 10,000 running float tweens and one bare
// frame of the same eased lerps into the same floats, each timed on the thread's CPU clock (so a
// busy machine's other work does not count); "ratio" is the manager's time over the bare one's.
void BM_TweenStepOverBareLoop(benchmark::State& state) {
    blush::Engine engine(Quiet());
    std::vector<float> values(kTweens, 0.0f);
    StartTweens(values);
    engine.Step();
    blush::TweenManager& tweens = blush::TweenManager::Current();
    BareLerps bare;
    std::int64_t managerNanos = 0;
    std::int64_t bareNanos = 0;
    for (auto _ : state) {
        const std::int64_t start = ThreadCpuNanos();
        tweens.Update();
        benchmark::ClobberMemory();
        const std::int64_t between = ThreadCpuNanos();
        bare.Step(values);
        const std::int64_t end = ThreadCpuNanos();
        managerNanos += between - start;
        bareNanos += end - between;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["manager_us"] = static_cast<double>(managerNanos) / frames / 1000.0;
    state.counters["bare_us"] = static_cast<double>(bareNanos) / frames / 1000.0;
    state.counters["ratio"] =
        bareNanos > 0 ? static_cast<double>(managerNanos) / static_cast<double>(bareNanos) : 0.0;
}
BENCHMARK(BM_TweenStepOverBareLoop)->Unit(benchmark::kMicrosecond);

void BM_SequenceOfTenStepsBuiltAndPlayed(benchmark::State& state) {
    blush::Engine engine(Quiet());
    float value = 0.0f;
    for (auto _ : state) {
        blush::Sequence sequence = blush::Sequence::Create();
        for (int step = 0; step < 10; ++step) {
            sequence.Append(blush::Tween::To([&] { return value; }, [&](float v) { value = v; },
                                             static_cast<float>(step), 0.1f));
        }
        while (sequence.IsActive())
            engine.Step();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_SequenceOfTenStepsBuiltAndPlayed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
