#include <gtest/gtest.h>

#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/painting/PainterController.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;

TEST(PainterController, LogsPaintingForEveryCommandOfTheFirstRegisteredPaintLayer) {
    PaintingStation station;
    ASSERT_EQ(PaintableTexture::FirstRegistered(), &station.Region(0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(station.Brush("Edge").Paint({10.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f}), 1);
    EXPECT_EQ(station.InfoLines("Painting"), 3);
    EXPECT_EQ(station.Brush("Edge").Paint({12.0f, 0.0f, 0.0f}), 1);  // another region's layer
    EXPECT_EQ(station.InfoLines("Painting"), 3);
}

TEST(PainterController, TheFirstBrushTakesTheDetectedColourEveryFrameKeepingItsMaskAndOpacity) {
    PaintingStation station;
    const Color edgeColor = station.Brush("Edge").BlendMode().color;
    Texture* mask = station.Brush("Main").BlendMode().texture.Get();
    for (const Color color : {Color{0.2f, 0.4f, 0.6f, 1.0f}, Color{0.9f, 0.1f, 0.3f, 0.5f}}) {
        DetectColorManager::Instance()->SetDetectedColor(color);
        station.Frames(1);
        const PaintBlendMode& mode = station.Brush("Main").BlendMode();
        EXPECT_TRUE(mode.color.ExactlyEquals(color));
        EXPECT_EQ(mode.texture.Get(), mask);
        EXPECT_FLOAT_EQ(mode.opacity, test::station::kEditorOpacity);
    }
    EXPECT_TRUE(station.Brush("Edge").BlendMode().color.ExactlyEquals(edgeColor));
}

TEST(PainterController, ARegionChangeGivesTheFirstBrushThatRegionsMask) {
    PaintingStation station;
    for (int region : {2, 1}) {
        station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(region));
        const PaintBlendMode& mode = station.Brush("Main").BlendMode();
        EXPECT_EQ(mode.texture.Get(), station.Region(region).StartingTexture());
        EXPECT_FLOAT_EQ(mode.opacity, test::station::kEditorOpacity);
        EXPECT_EQ(station.Brush("Edge").BlendMode().texture.Get(), nullptr);
    }
}

}  // namespace
}  // namespace blush
