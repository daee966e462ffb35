#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/ScreenLocator.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/flow/HudDock.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

// A 720 x 1280 screen looking along +z at a face (a unit cube 5 units away), and a HUD of two
// items 52 high whose bands are the top edge and the strip 50 units above 30% of the height.
constexpr const char* kHudScene = R"(
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Face", "position": [0, 0, 5], "children": [
    {"name": "Skin", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"}]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "HudDock", "fields": {"_face": "/Face", "_items": ["./Caption", "./Tasks"], "_margin": 8,
      "_placements": [{"anchor": 1, "pivot": 1, "offset": -8}, {"anchor": 0.3, "pivot": 0, "offset": 50}]}}],
   "children": [
    {"name": "Caption", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
      "pivot": [0, 1], "anchoredPosition": [20, -8], "sizeDelta": [200, 52]}}]},
    {"name": "Tasks", "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
      "pivot": [1, 1], "anchoredPosition": [-12, -8], "sizeDelta": [300, 52]}}]}]})";

constexpr float kTopBandBottom = 1280.0f - 8.0f - 52.0f;
constexpr float kLowBandTop = 0.3f * 1280.0f + 50.0f + 52.0f;

class Docking : public ::testing::Test {
protected:
    Docking() : scene(kHudScene) { scene.Load(); }

    HudDock& Dock() { return scene.Get<HudDock>("/Canvas"); }
    Rect ItemRect(const char* name) { return *ScreenRectOf(*scene.engine->Find("/Canvas")->transform().Find(name)->GetGameObject()); }
    // Shapes the face so that its outline on screen is the rect from (left, bottom) to (right,
    // top): the cube's near side, 4.5 units away, is what the camera sees of it.
    void FaceOver(float left, float bottom, float right, float top) {
        const Camera& camera = *Camera::Main();
        const Vector3 low = camera.ScreenToWorldPoint({left, bottom, 4.5f});
        const Vector3 high = camera.ScreenToWorldPoint({right, top, 4.5f});
        Transform& face = scene.engine->Find("/Face")->transform();
        face.SetLocalScale({high.x - low.x, high.y - low.y, 1.0f});
        face.SetPosition({(high.x + low.x) / 2.0f, (high.y + low.y) / 2.0f, 5.0f});
        scene.engine->RunFrames(2);
    }
    // A face 200 pixels tall in the middle of the screen whose top edge is at height `top`.
    void FaceTopAt(float top) { FaceOver(260.0f, top - 200.0f, 460.0f, top); }

    SmallScene scene;
};

struct FaceCase {
    const char* name;
    float faceTop;
    int band;
};

void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.name; }

class DockingBands : public Docking, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(DockingBands, TheHudTakesTheFirstBandClearOfTheFace) {
    FaceTopAt(GetParam().faceTop);
    EXPECT_EQ(Dock().CurrentPlacement(), GetParam().band);
    const Rect face = *Dock().FaceRect();
    for (const char* item : {"Caption", "Tasks"}) {
        const Rect rect = ItemRect(item);
        const bool overlaps = rect.YMin() < face.YMax() && face.YMin() < rect.YMax();
        EXPECT_FALSE(overlaps) << item << " covers the face";
    }
    // Only the vertical placement moves.
    EXPECT_FLOAT_EQ(ItemRect("Caption").x, 20.0f);
    EXPECT_FLOAT_EQ(ItemRect("Tasks").XMax(), 708.0f);
}

INSTANTIATE_TEST_SUITE_P(
    HudDock, DockingBands,
    ::testing::Values(FaceCase{"AFaceInTheMiddleLeavesTheTop", 900.0f, 0},
                      FaceCase{"AFaceJustClearOfTheTopByTheMargin", kTopBandBottom - 9.0f, 0},
                      FaceCase{"AFaceWithinTheMarginOfTheTop", kTopBandBottom - 7.0f, 1},
                      FaceCase{"AFaceUpToTheTopEdge", 1400.0f, 1}),
    [](const ::testing::TestParamInfo<FaceCase>& param) { return std::string(param.param.name); });

TEST_F(Docking, TheHudGoesBackToTheTopOnlyOnceTheFaceIsClearOfItByTwiceTheMargin) {
    FaceTopAt(1400.0f);
    ASSERT_EQ(Dock().CurrentPlacement(), 1);
    FaceTopAt(kTopBandBottom - 12.0f);  // clear by one and a half margins: stays
    EXPECT_EQ(Dock().CurrentPlacement(), 1);
    FaceTopAt(kTopBandBottom - 20.0f);
    EXPECT_EQ(Dock().CurrentPlacement(), 0);
}

TEST_F(Docking, WhenNoBandIsClearTheOneCoveringLeastOfTheFaceWins) {
    // Over the task list from the top of the screen down into the upper half of the low band.
    FaceOver(500.0f, kLowBandTop - 26.0f, 600.0f, 1400.0f);
    EXPECT_EQ(Dock().CurrentPlacement(), 1);
    FaceOver(500.0f, kLowBandTop - 60.0f, 600.0f, kTopBandBottom + 20.0f);  // covers the low band whole
    EXPECT_EQ(Dock().CurrentPlacement(), 0);
}

TEST_F(Docking, WithoutAFaceTheHudStaysInTheFirstBand) {
    FaceTopAt(1400.0f);
    ASSERT_EQ(Dock().CurrentPlacement(), 1);
    scene.engine->Find("/Face")->SetActive(false);
    scene.engine->RunFrames(2);
    EXPECT_EQ(Dock().CurrentPlacement(), 0);
    EXPECT_FALSE(Dock().FaceRect());
}

}  // namespace
}  // namespace blush
