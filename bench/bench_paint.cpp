// Mesh painting: one sphere stamp of radius 0.08 on a 1 m square painted with a 1024 x 1024 and
// with a 4096 x 4096 texture, and a stroke of 1,000 such stamps half a radius apart. A stamp
// costs in proportion to the texels it covers (16 times more on the larger texture), so
// "per_texel" (the time of one covered texel) should agree within 1.5x between the two sizes,
// and a 1024 x 1024 stamp should take about 50 microseconds or less in a release build.
// "texels" is the number of texels one stamp changes. OneStampThroughMask paints through a face
// region's kind of mask (the texture's own size, opaque inside a disc, transparent outside),
// which weighs every texel on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

using blush::Vector3;

constexpr float kRadius = 0.08f;

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

// An engine with a painted 1 m square (size x size texels) and a red brush of kRadius.
struct PaintBench {
    explicit PaintBench(int size) {
        blush::GameObject* object = blush::GameObject::Create("Square");
        object->AddComponent<blush::MeshFilter>()->SetSharedMesh(plane.get());
        object->AddComponent<blush::MeshRenderer>();
        paintable = object->AddComponent<blush::PaintableTexture>();
        paintable->SetSize(size, size);
        engine.Step();
        brush = blush::GameObject::Create("Brush")->AddComponent<blush::SphereBrush>();
        brush->SetRadius(kRadius);
        brush->SetBlendColor(blush::Color::Red);
    }

    blush::Engine engine{Quiet()};
    std::unique_ptr<blush::Mesh> plane = blush::MeshBuilder::Plane(1.0f, 1.0f, 1);
    blush::PaintableTexture* paintable = nullptr;
    blush::SphereBrush* brush = nullptr;
};

// The stamps of a stroke that sweeps rows across the square, back and forth, half a radius
// apart along its path (rows half a radius apart too, down the square and up again).
std::vector<Vector3> Stroke(int stamps) {
    constexpr float kSpacing = 0.5f * kRadius;
    constexpr int kPerRow = 20;  // 0.8 m a row
    std::vector<Vector3> points;
    for (int i = 0; static_cast<int>(points.size()) < stamps; ++i) {
        const int row = i / kPerRow, along = i % kPerRow;
        const int rowInPass = row % 40 < 20 ? row % 40 : 39 - row % 40;
        const float x = -0.4f + kSpacing * static_cast<float>(row % 2 == 0 ? along : kPerRow - along);
        points.push_back({x, 0.0f, -0.4f + kSpacing * static_cast<float>(rowInPass)});
    }
    return points;
}

void OneStamp(benchmark::State& state) {
    PaintBench bench(static_cast<int>(state.range(0)));
    double texels = 0.0;
    int index = 0;
    for (auto _ : state) {
        // Alternate between spots a radius apart, so every stamp blends texels that changed.
        const Vector3 at{index % 2 == 0 ? -0.04f : 0.04f, 0.0f, 0.0f};
        benchmark::DoNotOptimize(bench.brush->Paint(at));
        texels += bench.paintable->LastCommandTexelCount();
        ++index;
    }
    state.counters["texels"] = texels / static_cast<double>(state.iterations());
    state.counters["per_texel"] = benchmark::Counter(texels, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OneStamp)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void OneStampThroughMask(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    PaintBench bench(size);
    auto mask = std::make_unique<blush::Texture2D>(size, size);
    std::vector<blush::Color32> texels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
            const bool inside = u * u + v * v < 0.3f * 0.3f;
            texels[static_cast<std::size_t>(y * size + x)] = {255, 255, 255, static_cast<std::uint8_t>(inside ? 255 : 0)};
        }
    }
    mask->SetPixels32(texels);
    bench.brush->SetBlendTexture(mask.get());
    double painted = 0.0;
    int index = 0;
    for (auto _ : state) {
        // Half of each stamp lies outside the mask's disc.
        const Vector3 at{index % 2 == 0 ? 0.26f : 0.34f, 0.0f, 0.0f};
        benchmark::DoNotOptimize(bench.brush->Paint(at));
        painted += bench.paintable->LastCommandTexelCount();
        ++index;
    }
    state.counters["texels"] = painted / static_cast<double>(state.iterations());
    state.counters["per_texel"] = benchmark::Counter(painted, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OneStampThroughMask)->Arg(1024)->Unit(benchmark::kMicrosecond);

void StrokeOf1000Stamps(benchmark::State& state) {
    PaintBench bench(static_cast<int>(state.range(0)));
    const std::vector<Vector3> stroke = Stroke(1000);
    double texels = 0.0;
    for (auto _ : state) {
        for (const Vector3& point : stroke) {
            bench.brush->Paint(point);
            texels += bench.paintable->LastCommandTexelCount();
        }
    }
    state.counters["texels"] = texels / (1000.0 * static_cast<double>(state.iterations()));
    state.counters["per_texel"] = benchmark::Counter(texels, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StrokeOf1000Stamps)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
