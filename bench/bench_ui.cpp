// The cost of the UI's per-frame work over 500 elements: one pointer press dispatched by the
// event system (ray casts against every graphic, ordering of the hits, the handler search and
// the button's press), which should stay under 1% of a 60 fps frame (167 us); and a whole
// frame of the same scene, layout pass included.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace {

constexpr int kRows = 25;
constexpr int kPerRow = 20;  // 500 buttons, each an image

blush::EngineOptions Quiet() {
    blush::EngineOptions options;
    options.echoLog = false;
    return options;
}

// A screen of 25 row panels, each with 20 buttons of 36 x 50 pixels; the press lands on one of
// them.
struct ButtonGrid {
    blush::Engine engine{Quiet()};
    int clicks = 0;

    ButtonGrid() {
        using blush::RectTransform;
        using blush::Vector2;
        RectTransform& canvas = RectTransform::Create("Canvas");
        canvas.gameObject().AddComponent<blush::Canvas>();
        blush::GameObject::Create("EventSystem")->AddComponent<blush::EventSystem>();
        for (int row = 0; row < kRows; ++row) {
            RectTransform& panel = RectTransform::Create("Row", canvas);
            panel.SetAnchors({0, 0}, {0, 0});
            panel.SetPivot({0, 0});
            panel.SetSizeDelta({720, 50});
            panel.SetAnchoredPosition({0, static_cast<float>(row) * 51.0f});
            for (int column = 0; column < kPerRow; ++column) {
                RectTransform& cell = RectTransform::Create("Button", panel);
                cell.SetAnchors({0, 0}, {0, 0});
                cell.SetPivot({0, 0});
                cell.SetSizeDelta({35, 50});
                cell.SetAnchoredPosition({static_cast<float>(column) * 36.0f, 0});
                cell.gameObject().AddComponent<blush::Image>();
                cell.gameObject().AddComponent<blush::Button>()->onClick.AddListener(
                    [this] { ++clicks; });
            }
        }
        engine.Step();
    }
};

void UiPointerPressDispatch(benchmark::State& state) {
    ButtonGrid grid;
    blush::Input& input = grid.engine.InputState();
    blush::UiRuntime& runtime = blush::UiRuntime::Of(grid.engine);
    input.SetPointerPosition({370, 640});
    for (auto _ : state) {
        input.SetPointerPressed(true);
        input.BeginFrame();
        const auto start = std::chrono::steady_clock::now();
        runtime.ProcessInput();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        input.SetPointerPressed(false);
        input.BeginFrame();
        runtime.ProcessInput();
    }
    if (grid.clicks != static_cast<int>(state.iterations()))
        state.SkipWithError("the press did not reach a button");
    state.counters["elements"] = kRows * kPerRow;
}
BENCHMARK(UiPointerPressDispatch)->UseManualTime()->Unit(benchmark::kMicrosecond);

void UiFrameOverButtonGrid(benchmark::State& state) {
    ButtonGrid grid;
    grid.engine.InputState().SetPointerPosition({370, 640});
    for (auto _ : state)
        grid.engine.Step();
    state.counters["elements"] = kRows * kPerRow;
}
BENCHMARK(UiFrameOverButtonGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
