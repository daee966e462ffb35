// Mesh painting: one sphere stamp of radius 0.08 on a 1 m square painted with a 1024 x 1024 and
// with a 4096 x 4096 texture, and a stroke of 1,000 such stamps half a radius apart. A stamp
// costs in proportion to the texels it covers (16 times more on the larger texture), so
// "per_texel" (the time of one covered texel) should agree within 1.5x between the two sizes,
// and a 1024 x 1024 stamp should take about 50 microseconds or less in a release build.
// "texels" is the number of texels one stamp changes. OneStampThroughMask paints through a face
// region's kind of mask (the texture's own size, opaque inside a disc, transparent outside),
// which weighs every texel on its own.
//
// InGameStamp is the game's lips brush (radius 0.03, through the lips mask) on the customer's
// face regions as a level places them (the shipped region meshes and masks, five painted
// textures), stamping half a radius apart across the lips. "to_plane" is its time per covered
// texel over the plane's (OneStamp/1024's stamp, timed the same way in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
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

// The plane's time per covered texel at 1024 x 1024 with stamps alternately at `left` and
// `right`, as OneStamp and OneStampThroughMask measure it, in seconds: the median of several
// batches, so that one disturbed batch on a shared machine does not move the ratios.
double PerTexel(PaintBench& bench, float left, float right) {
    for (int index = 0; index < 1500; ++index)
        bench.brush->Paint({index % 2 == 0 ? left : right, 0.0f, 0.0f});
    constexpr int kBatches = 7, kStamps = 1000;
    std::vector<double> batches;
    for (int batch = 0; batch < kBatches; ++batch) {
        double texels = 0.0;
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < kStamps; ++index) {
            bench.brush->Paint({index % 2 == 0 ? left : right, 0.0f, 0.0f});
            texels += bench.paintable->LastCommandTexelCount();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        batches.push_back(elapsed.count() / texels);
    }
    std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
    return batches[kBatches / 2];
}

// The plane stamp without a mask (OneStamp/1024): the yardstick.
double PlanePerTexel() {
    static const double perTexel = [] {
        PaintBench bench(1024);
        return PerTexel(bench, -0.04f, 0.04f);
    }();
    return perTexel;
}

// Opaque inside a disc of 0.3 around the middle, clear outside.
std::unique_ptr<blush::Texture2D> DiscMask(int size) {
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
    return mask;
}

// The plane stamp through a mask with a hard-edged disc (OneStampThroughMask/1024), the
// in-game brush's like for like: it paints through its region's mask too.
double MaskedPlanePerTexel() {
    static const double perTexel = [] {
        PaintBench bench(1024);
        const std::unique_ptr<blush::Texture2D> mask = DiscMask(1024);
        bench.brush->SetBlendTexture(mask.get());
        return PerTexel(bench, 0.26f, 0.34f);
    }();
    return perTexel;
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
    const std::unique_ptr<blush::Texture2D> mask = DiscMask(size);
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

// The customer's face regions as a seated customer has them (the customer turned to face the
// mirror, the head 1.7 m up), each with its shipped mesh, mask and painted texture, and the
// game's lips brush.
struct FaceBench {
    FaceBench() {
        blush::GameObject* customer = blush::GameObject::Create("Customer");
        customer->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        blush::GameObject* body = Child(*customer, "Body", {0.0f, 1.0f, 0.0f});
        blush::GameObject* head = Child(*body, "Head", {0.0f, 0.7f, 0.0f});
        blush::GameObject* arm = Child(*body, "ArmR", {0.25f, 0.6f, 0.0f});
        Region(*head, "Hair", "HairRegion", "HairMask", {});
        lips = Region(*head, "Lips", "LipsRegion", "LipsMask", {});
        Region(*head, "Cheeks", "CheeksRegion", "CheeksMask", {});
        Region(*head, "Eyes", "EyesRegion", "EyesMask", {});
        Region(*arm, "Nails", "NailsRegion", "NailsMask", {0.0f, -0.58f, 0.0f});
        engine.Step();
        brush = blush::GameObject::Create("Painter")->AddComponent<blush::SphereBrush>();
        brush->SetRadius(kLipsRadius);
        brush->SetBlendColor(blush::Color::White);
        brush->SetBlendTexture(engine.Loaded().Load<blush::Texture2D>("LipsMask").Get());

        // Stamps half a radius apart on the lips, from one corner of the mouth to the other and
        // back: the lips mesh's vertices nearest to points along its width.
        const blush::Mesh& mesh = *lips->GetComponent<blush::MeshFilter>()->sharedMesh();
        const blush::Matrix4x4& toWorld = lips->transform().LocalToWorldMatrix();
        std::vector<Vector3> world;
        for (const std::uint32_t index : mesh.GetTriangles(0))
            world.push_back(toWorld.MultiplyPoint3x4(mesh.vertices[index]));
        Vector3 low = world.front(), high = world.front();
        for (const Vector3& point : world) {
            low = Vector3::Min(low, point);
            high = Vector3::Max(high, point);
        }
        const Vector3 middle = (low + high) * 0.5f;
        for (float along = -0.015f; along <= 0.0151f; along += 0.5f * kLipsRadius) {
            const Vector3 target = middle + Vector3{along, 0.0f, 0.0f};
            points.push_back(*std::min_element(world.begin(), world.end(), [&](const Vector3& a, const Vector3& b) {
                return Vector3::Distance(a, target) < Vector3::Distance(b, target);
            }));
        }
    }

    static blush::GameObject* Child(blush::GameObject& parent, const std::string& name, const Vector3& position) {
        blush::GameObject* child = blush::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        child->transform().SetLocalPosition(position);
        return child;
    }

    blush::GameObject* Region(blush::GameObject& parent, const std::string& name, const std::string& mesh,
                              const std::string& mask, const Vector3& position) {
        blush::GameObject* region = Child(parent, name, position);
        region->AddComponent<blush::MeshFilter>()->SetSharedMesh(engine.Loaded().Load<blush::Mesh>(mesh).Get());
        region->AddComponent<blush::MeshRenderer>();
        auto* paintable = region->AddComponent<blush::PaintableTexture>();
        paintable->SetStartingTexture(engine.Loaded().Load<blush::Texture2D>(mask).Get());
        paintable->SetUndoMemoryMb(8.0f);
        return region;
    }

    static constexpr float kLipsRadius = 0.03f;
    blush::Engine engine{Quiet()};
    blush::GameObject* lips = nullptr;
    blush::SphereBrush* brush = nullptr;
    std::vector<Vector3> points;
};

void InGameStamp(benchmark::State& state) {
    FaceBench bench;
    auto* lips = bench.lips->GetComponent<blush::PaintableTexture>();
    const double planePerTexel = PlanePerTexel();
    const double maskedPlanePerTexel = MaskedPlanePerTexel();
    double texels = 0.0;
    std::size_t index = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.brush->Paint(bench.points[index % bench.points.size()]));
        texels += lips->LastCommandTexelCount();
        ++index;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perTexel = elapsed.count() / std::max(texels, 1.0);
    state.counters["to_plane"] = perTexel / planePerTexel;
    state.counters["to_masked_plane"] = perTexel / maskedPlanePerTexel;
    state.counters["texels"] = texels / static_cast<double>(state.iterations());
    state.counters["per_texel"] = benchmark::Counter(texels, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["stamps"] = static_cast<double>(bench.points.size());
}
BENCHMARK(InGameStamp)->Unit(benchmark::kMicrosecond);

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
