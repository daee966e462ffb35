#include <gtest/gtest.h>

#include <vector>

#include "game/makeup/painting/UndoButton.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;

TEST(UndoButton, UndoesTheLastPaintCommandOfItsPaintLayerOneAtATime) {
    PaintingStation station;
    PaintableTexture& layer = station.Region(0);
    UndoButton& undo = *GameObject::Create("Undo")->AddComponent<UndoButton>();
    undo.SetTexture(&layer);

    const std::vector<Color32> blank = layer.PaintedTexture()->PixelData();
    ASSERT_EQ(station.Brush("Edge").Paint({9.8f, 0.0f, 0.0f}), 1);
    const std::vector<Color32> once = layer.PaintedTexture()->PixelData();
    ASSERT_EQ(station.Brush("Edge").Paint({10.2f, 0.0f, 0.0f}), 1);
    ASSERT_NE(layer.PaintedTexture()->PixelData(), once);

    undo.Undo();
    EXPECT_EQ(layer.PaintedTexture()->PixelData(), once);
    undo.gameObject().SendMessage("Undo");  // as a button's click calls it by name
    EXPECT_EQ(layer.PaintedTexture()->PixelData(), blank);
    undo.Undo();  // nothing left: nothing changes
    EXPECT_EQ(layer.PaintedTexture()->PixelData(), blank);
    EXPECT_EQ(station.Errors(), 0);
}

}  // namespace
}  // namespace blush
