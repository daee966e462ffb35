// Rendering data on the CPU: laying a make-up patch on a face-sized mesh, scaling a region
// texture with a blit, and projecting points through a camera.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

// A 32x32 patch projected onto a head of about 6,000 triangles.
void BM_DecalPatch(benchmark::State& state) {
    blush::Engine engine(Quiet());
    const auto head = blush::MeshBuilder::Ellipsoid({0.8f, 1.0f, 0.9f}, 64, 48);
    blush::DecalPatchSettings settings;
    settings.center = {0.3f, 0.1f, -2.0f};
    settings.size = {0.4f, 0.3f};
    settings.columns = 32;
    settings.rows = 32;
    for (auto _ : state)
        benchmark::DoNotOptimize(blush::MeshBuilder::DecalPatch(*head, settings));
    state.counters["triangles"] = head->TriangleCount();
}
BENCHMARK(BM_DecalPatch)->Unit(benchmark::kMillisecond);

// A 1024x1024 region texture scaled into a 512x512 render texture.
void BM_Blit(benchmark::State& state) {
    blush::Engine engine(Quiet());
    blush::Texture2D source(1024, 1024);
    blush::RenderTexture target(512, 512);
    for (auto _ : state) {
        blush::Graphics::Blit(&source, &target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_Blit)->Unit(benchmark::kMillisecond);

// World to screen and back for a turned perspective camera.
void BM_CameraRoundTrip(benchmark::State& state) {
    blush::Engine engine(Quiet());
    blush::GameObject* object = blush::GameObject::Create("Camera");
    object->transform().SetEulerAngles({15.0f, 30.0f, 0.0f});
    auto* camera = object->AddComponent<blush::Camera>();
    blush::Vector3 point{1.0f, 2.0f, 10.0f};
    for (auto _ : state) {
        point = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point));
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_CameraRoundTrip);

}  // namespace

BENCHMARK_MAIN();
