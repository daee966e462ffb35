#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Gui.h"
#include "engine/render/Texture2D.h"
#include "game/makeup/pots/ColorPicker.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

constexpr int kPickerSize = 256;

// Texel (x, y) holds x in red and y in green.
std::string PickerPng() {
    Texture2D picker(kPickerSize, kPickerSize);
    std::vector<Color32> texels;
    for (int y = 0; y < kPickerSize; ++y) {
        for (int x = 0; x < kPickerSize; ++x)
            texels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9, 255});
    }
    picker.SetPixels32(texels);
    const std::vector<std::uint8_t> png = picker.EncodeToPNG();
    return {png.begin(), png.end()};
}

class ColorPicking : public ::testing::Test {
protected:
    ColorPicking()
        : scene(R"({"name": "Picker", "components": [{"type": "ColorPicker",
                    "fields": {"colorPicker": "Picker", "colorPickerFlipped": "Picker"}}]})") {
        scene.assets.Write("textures/Picker.png", PickerPng());
        scene.Load();
        ColorPicker::AddOnColorPickedEvent(this, [this](const Color& color) { picked.push_back(color.ToColor32()); });
    }
    // Puts the pointer at a point in GUI coordinates (origin top left).
    void PointAtGui(float x, float y) {
        const float height = static_cast<float>(scene.engine->ScreenInfo().Height());
        scene.engine->InputState().SetPointerPosition({x, height - y});
    }

    SmallScene scene;
    std::vector<Color32> picked;
};

TEST_F(ColorPicking, TheSceneFilesPickerIsTheInstanceAndAHandlerAddedTwiceRunsOnce) {
    EXPECT_EQ(&ColorPicker::Instance(), &scene.Get<ColorPicker>("Picker"));
    ColorPicker::AddOnColorPickedEvent(this, [this](const Color& color) { picked.push_back(color.ToColor32()); });
    ColorPicker::Instance().OnColorPicked(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(picked, (std::vector<Color32>{{255, 0, 0, 255}}));
    ColorPicker::RemoveOnColorPickedEvent(this);
    ColorPicker::Instance().OnColorPicked(Color{0.0f, 1.0f, 0.0f, 1.0f});  // only the do-nothing handler
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(ColorPicking, WhileHeldItPicksTheTexelAtTheRoundedGuiPointerPosition) {
    PointAtGui(50.5f, 21.5f);  // halves round to even: (50, 22)
    scene.engine->InputState().SetPointerPressed(true);
    scene.engine->RunFrames(3);
    EXPECT_TRUE(picked.empty());  // picking is off

    ColorPicker::SetPickColor(true);
    scene.engine->InputState().SetPointerPressed(false);
    scene.engine->Step();
    scene.engine->InputState().SetPointerPressed(true);
    scene.engine->RunFrames(2);
    EXPECT_EQ(picked, (std::vector<Color32>{{50, 22, 9, 255}, {50, 22, 9, 255}}));
    bool drawn = false;
    for (const GuiDrawCommand& command : Gui::Drawn()) {
        drawn |= command.kind == GuiDrawCommand::Kind::RepeatButton && command.rect.x == 10.0f && command.rect.y == 10.0f &&
                 command.rect.width == 256.0f && command.rect.height == 256.0f && command.image &&
                 command.image->Name() == "Picker";  // the button shows the picture
    }
    EXPECT_TRUE(drawn);

    PointAtGui(120.0f, 200.0f);  // read where the pointer is, not relative to the button
    scene.engine->Step();
    EXPECT_EQ(picked.back(), (Color32{120, 200, 9, 255}));
    // The button reaches 10 pixels past the image's right and bottom edges: the read stays on
    // the image's last texel there.
    PointAtGui(262.0f, 264.0f);
    scene.engine->Step();
    EXPECT_EQ(picked.back(), (Color32{255, 255, 9, 255}));
    PointAtGui(300.0f, 100.0f);  // off the button
    scene.engine->Step();
    EXPECT_EQ(picked.size(), 4u);
}

TEST(ColorPicker, InstanceMakesAPickerObjectWhenThereIsNoneAndQuittingForgetsIt) {
    SmallScene scene(R"({"name": "Empty"})");
    scene.Load();
    ColorPicker& made = ColorPicker::Instance();
    EXPECT_EQ(made.GetGameObject()->Name(), "ColorPicker");
    EXPECT_EQ(&ColorPicker::Instance(), &made);
    EXPECT_EQ(made.ImageWidth, 256);
    EXPECT_EQ(made.ImageHeight, 256);
    EXPECT_FALSE(ColorPicker::PickColor());
    scene.engine->Quit();
    EXPECT_NE(&ColorPicker::Instance(), &made);
}

}  // namespace
}  // namespace blush
