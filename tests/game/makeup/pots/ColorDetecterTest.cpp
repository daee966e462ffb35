#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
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
