// The game in a window at 720x1280 under Mesa's software renderer (llvmpipe, on a virtual
// display of its own): a face (a sphere with a 1024 x 1024 painted texture), four more lit
// meshes and an overlay canvas with three texts and four images. Each iteration is one whole
// frame: the engine's step and the drawing, presenting included.
//
//   Still     nothing changes between frames: nothing is uploaded.
//   Painting  a brush stamps the face every frame (the game's own work), so its texture is
//             uploaded once per frame.
//   GameScene the game's first level scene from the assets (its managers, cameras and in-game
//             screen), for the share of the game's own logic.
//
// Counters (per frame, over the run): frame_median_ms, draw_median_ms (render and present),
// logic_median_ms (the rest of the step: input, Update, painting, layout), logic_share (of the
// median frame), uploads (textures uploaded), draws (draw calls).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "app/host/HostStart.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/app/window/XvfbDisplay.h"

namespace {

using namespace blush;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Stamps the face once per frame along a slow circle on its front.
class Stroke : public Component {
public:
    SphereBrush* brush = nullptr;
    bool painting = false;

    void Update() override {
        if (!painting)
            return;
        _angle += 0.05f;
        const float x = 0.45f * std::cos(_angle);
        const float y = 0.45f * std::sin(_angle);
        brush->Paint(Vector3{x, y, -std::sqrt(1.0f - x * x - y * y)});
    }

private:
    float _angle = 0.0f;
};

RectTransform& Box(const char* name, const Rect& rect, RectTransform& parent) {
    RectTransform& box = RectTransform::Create(name, parent);
    box.SetAnchors(Vector2::Zero, Vector2::Zero);
    box.SetPivot(Vector2::Zero);
    box.SetSizeDelta(rect.Size());
    box.SetAnchoredPosition(rect.Position());
    return box;
}

struct WindowBench {
    explicit WindowBench(bool gameScene) {
        if (gameScene) {
            RegisterAllTypes(engine.Types());
            loaded = engine.Scenes().LoadScene("GameScene1");
            Open();
            return;
        }
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.0f, 0.0f, -4.0f});
        eye->AddComponent<Camera>()->SetFieldOfView(50.0f);

        GameObject* face = GameObject::Create("Face");
        face->AddComponent<MeshFilter>()->SetSharedMesh(faceMesh.get());
        face->AddComponent<MeshRenderer>()->SetSharedMaterial(skin.get());
        auto* paintable = face->AddComponent<PaintableTexture>();
        paintable->SetSize(1024, 1024);
        skin->SetColor(Color{1.0f, 0.85f, 0.75f, 1.0f});

        const Vector3 places[] = {{-1.6f, -1.8f, 0.0f}, {1.6f, -1.8f, 0.0f}, {-1.6f, 1.9f, 0.5f},
                                  {1.6f, 1.9f, 0.5f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* prop = GameObject::Create("Prop");
            prop->transform().SetPosition(places[i]);
            prop->AddComponent<MeshFilter>()->SetSharedMesh(i % 2 ? box.get() : capsule.get());
            prop->AddComponent<MeshRenderer>()->SetSharedMaterial(props.get());
        }
        props->SetColor(Color{0.4f, 0.6f, 0.9f, 1.0f});

        RectTransform& canvas = RectTransform::Create("Canvas");
        canvas.gameObject().AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            auto* image = Box("Pot", Rect{40.0f + 170.0f * static_cast<float>(i), 60.0f, 130.0f, 130.0f}, canvas)
                              .gameObject()
                              .AddComponent<Image>();
            image->color = Color::HSVToRGB(0.2f * static_cast<float>(i), 0.6f, 0.9f);
        }
        const char* lines[] = {"LEVEL 12", "Paint the lips to match", "Accuracy 87%"};
        for (int i = 0; i < 3; ++i) {
            auto* text = Box("Text", Rect{40.0f, 1150.0f - 90.0f * static_cast<float>(i), 640.0f, 80.0f}, canvas)
                             .gameObject()
                             .AddComponent<Text>();
            text->text = lines[i];
            text->fontSize = i == 0 ? 56 : 40;
        }

        GameObject* painter = GameObject::Create("Painter");
        stroke = painter->AddComponent<Stroke>();
        stroke->brush = painter->AddComponent<SphereBrush>();
        stroke->brush->SetRadius(0.08f);
        stroke->brush->SetBlendColor(Color{0.8f, 0.1f, 0.3f, 1.0f});
        Open();
    }

    void Open() {
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.fitToDesktop = false;
        opened = host.Open(settings, WindowMode::Scripted, error);
        // Uploads and glyphs of the first frames are not what a steady frame costs.
        for (int i = 0; i < 3 && opened; ++i)
            engine.Step();
    }

    static EngineOptions Options() {
        EngineOptions options;
        options.echoLog = false;
        return options;
    }

    Engine engine{Options()};
    std::unique_ptr<Mesh> faceMesh = MeshBuilder::Sphere(1.0f, 64, 32);
    std::unique_ptr<Mesh> box = MeshBuilder::Box(Vector3{0.8f, 0.8f, 0.8f});
    std::unique_ptr<Mesh> capsule = MeshBuilder::Capsule(0.35f, 1.2f);
    std::unique_ptr<Material> skin = std::make_unique<Material>("Standard");
    std::unique_ptr<Material> props = std::make_unique<Material>("Standard");
    Stroke* stroke = nullptr;
    bool loaded = true;
    WindowHost host{engine};
    std::string error;
    bool opened = false;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

enum class Scene { Still, Painting, Game };

void RunFrames(benchmark::State& state, Scene scene) {
    static test::XvfbDisplay display;
    if (!display.Started()) {
        state.SkipWithError(("no virtual display: " + display.Problem()).c_str());
        return;
    }
    WindowBench bench(scene == Scene::Game);
    if (!bench.opened || !bench.loaded) {
        state.SkipWithError(("no window or scene: " + bench.error).c_str());
        return;
    }
    if (bench.stroke)
        bench.stroke->painting = scene == Scene::Painting;
    std::vector<double> frames, draws, logic, renders;
    long uploads = 0, drawCalls = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        bench.engine.Step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e3);
        draws.push_back(bench.host.LastDrawSeconds() * 1e3);
        renders.push_back(bench.host.Stats().cpuSeconds * 1e3);
        logic.push_back((seconds - bench.host.LastDrawSeconds()) * 1e3);
        uploads += bench.host.Stats().textureUploads;
        drawCalls += bench.host.Stats().drawCalls;
    }
    const double count = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    state.counters["frame_median_ms"] = Median(frames);
    state.counters["draw_median_ms"] = Median(draws);
    state.counters["logic_median_ms"] = Median(logic);
    state.counters["render_cpu_median_ms"] = Median(renders);
    state.counters["logic_share"] = Median(logic) / std::max(Median(frames), 1e-9);
    state.counters["uploads"] = static_cast<double>(uploads) / count;
    state.counters["draws"] = static_cast<double>(drawCalls) / count;
}

void Still(benchmark::State& state) {
    RunFrames(state, Scene::Still);
}
void Painting(benchmark::State& state) {
    RunFrames(state, Scene::Painting);
}
void GameScene(benchmark::State& state) {
    RunFrames(state, Scene::Game);
}

BENCHMARK(Still)->Name("WindowFrame/Still")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(Painting)->Name("WindowFrame/Painting")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(GameScene)->Name("WindowFrame/GameScene")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
