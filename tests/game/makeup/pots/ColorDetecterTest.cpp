#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

TEST(ColorDetecter, TheSwatchShowsTheDetectedColourEveryFrame) {
    SmallScene scene(R"(
      {"name": "Hub", "components": [{"type": "EventManager"}]},
      {"name": "Detector", "components": [{"type": "DetectColorManager"}]},
      {"name": "Swatch", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"},
        {"type": "ColorDetecter", "fields": {"_rend": "/Swatch"}}]})");
    scene.Load();
    Renderer& swatch = scene.Get<Renderer>("Swatch");
    for (const Color color : {Color{0.2f, 0.7f, 0.1f, 1.0f}, Color{1.0f, 0.5f, 0.25f, 0.5f}}) {
        DetectColorManager::Instance()->SetDetectedColor(color);
        scene.engine->Step();
        EXPECT_TRUE(swatch.material()->color().ExactlyEquals(color));
    }
    EXPECT_EQ(scene.log->Count(LogType::Error) + scene.log->Count(LogType::Exception), 0);
}

TEST(ColorDetecter, AUiSwatchTakesTheDetectedColourAlphaIncluded) {
    SmallScene scene(R"(
      {"name": "Hub", "components": [{"type": "EventManager"}]},
      {"name": "Detector", "components": [{"type": "DetectColorManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Swatch", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ColorDetecter", "fields": {"_graphic": "."}}]}]})");
    scene.Load();
    Image& swatch = scene.Get<Image>("/Canvas/Swatch");
    // Nothing picked yet: the detected colour is transparent, so the swatch is empty.
    EXPECT_EQ(swatch.color.a, 0.0f);
    const Color picked{0.85f, 0.12f, 0.25f, 1.0f};
    DetectColorManager::Instance()->SetDetectedColor(picked);
    scene.engine->Step();
    EXPECT_TRUE(swatch.color.ExactlyEquals(picked));
    EXPECT_EQ(scene.log->Count(LogType::Error) + scene.log->Count(LogType::Exception), 0);
}

TEST(ColorDetecter, AMissingSwatchIsReportedOnceAndNothingElseHappens) {
    SmallScene scene(R"(
      {"name": "Hub", "components": [{"type": "EventManager"}]},
      {"name": "Detector", "components": [{"type": "DetectColorManager"}]},
      {"name": "Swatch", "components": [{"type": "ColorDetecter"}]})");
    scene.Load();
    scene.engine->RunFrames(5);
    EXPECT_EQ(scene.log->Count(LogType::Error), 1);
    EXPECT_EQ(scene.log->Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
