#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AssetFolder.h"

namespace blush {
namespace {

// A masked viewport at (100, 100) to (300, 300) on the overlay canvas, with its own image, and
// a tall row inside it that reaches from y 50 to 450 on the screen, x 120 to 280.
class RectMask2DTest : public ::testing::Test {
protected:
    RectMask2DTest() {
        viewport = &ui.ImageBox("Viewport", {100.0f, 100.0f, 200.0f, 200.0f});
        mask = viewport->gameObject().AddComponent<RectMask2D>();
        row = &ui.ImageBox("Row", {20.0f, -50.0f, 160.0f, 400.0f}, viewport->GetRectTransform());
        ui.engine.Step();
    }

    // The names of the graphics under a screen point, top first.
    std::vector<std::string> Hits(const Vector2& point) {
        std::vector<std::string> names;
        for (const UiRaycastResult& hit : UiRuntime::Of(ui.engine).RaycastAll(point))
            names.push_back(hit.gameObject->Name());
        return names;
    }
    std::optional<Rect> ClipOf(const Graphic& graphic) {
        return UiRuntime::Of(ui.engine).ClipRectOf(graphic);
    }

    using Names = std::vector<std::string>;
    test::UiScene ui;
    Image* viewport = nullptr;
    RectMask2D* mask = nullptr;
    Image* row = nullptr;
};

TEST_F(RectMask2DTest, ChildrenAreHitOnlyInsideTheMaskAndTheMasksOwnGraphicIsNotClipped) {
    EXPECT_EQ(ClipOf(*row), (Rect{100.0f, 100.0f, 200.0f, 200.0f}));
    EXPECT_EQ(ClipOf(*viewport), std::nullopt);
    EXPECT_EQ(Hits({200.0f, 200.0f}), (Names{"Row", "Viewport"}));
    EXPECT_EQ(Hits({200.0f, 350.0f}), Names{}) << "the row above the mask";
    EXPECT_EQ(Hits({200.0f, 75.0f}), Names{}) << "the row below the mask";

    // Padding shrinks the children's clip rect, never the mask's own graphic.
    mask->padding = Vector4{30.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Hits({125.0f, 200.0f}), Names{"Viewport"});
    EXPECT_EQ(Hits({135.0f, 200.0f}), (Names{"Row", "Viewport"}));
}

TEST_F(RectMask2DTest, NestedMasksClipToTheirIntersection) {
    Image& inner = ui.ImageBox("Inner", {100.0f, 100.0f, 200.0f, 200.0f},
                               viewport->GetRectTransform());
    inner.gameObject().AddComponent<RectMask2D>();
    Image& leaf = ui.ImageBox("Leaf", {-200.0f, -200.0f, 600.0f, 600.0f},
                              inner.GetRectTransform());
    ui.engine.Step();

    EXPECT_EQ(ClipOf(leaf), (Rect{200.0f, 200.0f, 100.0f, 100.0f}));
    EXPECT_EQ(Hits({290.0f, 290.0f}), (Names{"Leaf", "Inner", "Viewport"}));
    EXPECT_EQ(Hits({350.0f, 350.0f}), Names{}) << "inside the inner mask only";
    EXPECT_EQ(Hits({110.0f, 110.0f}), Names{"Viewport"}) << "inside the outer mask only";

    // Masks that do not overlap leave nothing.
    inner.GetRectTransform()->SetAnchoredPosition({300.0f, 300.0f});
    EXPECT_EQ(ClipOf(leaf).value_or(Rect{}).width, 0.0f);
    EXPECT_EQ(Hits({300.0f, 300.0f}), Names{});
}

TEST_F(RectMask2DTest, ADisabledMaskClipsNothing) {
    mask->SetEnabled(false);
    EXPECT_EQ(ClipOf(*row), std::nullopt);
    EXPECT_EQ(Hits({200.0f, 350.0f}), Names{"Row"});
    mask->SetEnabled(true);
    EXPECT_EQ(Hits({200.0f, 350.0f}), Names{});
}

TEST_F(RectMask2DTest, AChildMovedOutsideTheMaskGetsNoPointerEvents) {
    test::HookLog log;
    row->gameObject().AddComponent<test::PointerLog>(log, "Row");
    ui.Tap({200.0f, 200.0f});
    EXPECT_EQ(log, (test::HookLog{"Row.Down", "Row.Up", "Row.Click"}));

    log.clear();
    row->GetRectTransform()->SetAnchoredPosition({20.0f, 250.0f});
    ui.Tap({200.0f, 400.0f});
    EXPECT_EQ(log, test::HookLog{});
}

// The clip rect is in screen pixels: canvas units times the scale factor, padding included.
TEST_F(RectMask2DTest, TheClipRectIsInScreenPixels) {
    ui.canvas->scaleFactor = 2.0f;
    mask->padding = Vector4{10.0f, 20.0f, 30.0f, 40.0f};
    ui.engine.Step();
    EXPECT_EQ(ClipOf(*row), (Rect::MinMaxRect(220.0f, 240.0f, 540.0f, 520.0f)));

    mask->padding = Vector4{150.0f, 0.0f, 150.0f, 0.0f};
    EXPECT_EQ(ClipOf(*row).value_or(Rect{0.0f, 0.0f, 1.0f, 1.0f}).width, 0.0f)
        << "padding wider than the rect leaves nothing";
}

TEST(RectMask2D, LoadsFromASceneFileByName) {
    test::AssetFolder assets;
    assets.Write("scenes/List.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
         {"name": "Viewport", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                 "pivot": [0, 0], "sizeDelta": [200, 100]}},
            {"type": "RectMask2D", "fields": {"padding": [5, 0, 0, 10]}}],
          "children": [
            {"name": "Row", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    test::LogCapture logs(engine);
    RegisterUiTypes(engine.Types());
    ASSERT_TRUE(engine.Scenes().LoadScene("List"));
    engine.Step();

    GameObject* row = engine.Find("/Canvas/Viewport/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(UiRuntime::Of(engine).ClipRectOf(*row->GetComponent<Image>()),
              (Rect::MinMaxRect(5.0f, 0.0f, 200.0f, 90.0f)));
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace blush
