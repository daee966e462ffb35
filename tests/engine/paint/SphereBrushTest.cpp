/*
 * Checks a sphere brush without any pointer input: its setters first, then direct calls to Paint.
 * Each setter must change one value and leave the rest alone, and a rejected value must leave the
 * old one in force. Paint returns how many textures it painted, and the texels confirm where.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/paint/SphereBrush.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/paint/PaintTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::PaintScene;

// Colour, texture and opacity live together in one blend mode, so a setter that rebuilt it from
// defaults would lose the other two.
TEST_F(PaintScene, SettingTheBlendColourOrTextureKeepsTheBlendModesOtherParameters) {
    SphereBrush* brush = Brush(0.1f, Color::Red);
    Texture2D mask(4, 4);
    Texture2D other(2, 2);
    brush->SetBlendTexture(&mask);
    brush->SetBlendOpacity(0.25f);

    brush->SetBlendColor(Color::Blue);
    EXPECT_EQ(brush->BlendMode().color, Color::Blue);
    EXPECT_EQ(brush->BlendMode().texture.Get(), &mask);
    EXPECT_EQ(brush->BlendMode().opacity, 0.25f);

    brush->SetBlendTexture(&other);
    EXPECT_EQ(brush->BlendMode().color, Color::Blue);
    EXPECT_EQ(brush->BlendMode().texture.Get(), &other);
    EXPECT_EQ(brush->BlendMode().opacity, 0.25f);
    EXPECT_EQ(brush->Radius(), 0.1f);
}

TEST_F(PaintScene, UnusableRadiiAndOpacitiesAreReportedAndTheOldValuesKept) {
    SphereBrush* brush = Brush(0.1f, Color::Red);
    brush->SetBlendOpacity(0.5f);
    test::LogCapture log(engine);
    // NaN needs its own case because ordered comparisons with it are false, so a plain test for
    // radius <= 0 would let it through. Four radii and three opacities give the 7 errors expected
    // below, one for each call.
    for (float radius : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        brush->SetRadius(radius);
    for (float opacity : {-0.1f, 1.5f, std::numeric_limits<float>::quiet_NaN()})
        brush->SetBlendOpacity(opacity);
    EXPECT_EQ(brush->Radius(), 0.1f);
    EXPECT_EQ(brush->BlendMode().opacity, 0.5f);
    EXPECT_EQ(log.Count(LogType::Error), 7);

    brush->SetRadius(0.4f);
    EXPECT_EQ(brush->Radius(), 0.4f);
}

TEST_F(PaintScene, ABrushPaintsEveryRegisteredTextureItReachesWithItsCurrentColour) {
    PaintableTexture* left = Paintable("Left", *plane, nullptr, {-0.6f, 0.0f, 0.0f});
    PaintableTexture* right = Paintable("Right", *plane, nullptr, {0.6f, 0.0f, 0.0f});
    left->SetSize(16, 16);
    right->SetSize(16, 16);
    engine.Step();
    SphereBrush* brush = Brush(0.3f, Color::Red);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 2);
    brush->SetBlendColor(Color::Green);
    brush->SetRadius(0.05f);
    // The small green stamp reaches only the right plane, so the red left by the first stamp on
    // the facing edges, column 15 and column 0, must survive it.
    EXPECT_EQ(brush->Paint({0.6f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(test::Texel(*left->PaintedTexture(), 15, 8), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(test::Texel(*right->PaintedTexture(), 0, 8), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(test::Texel(*right->PaintedTexture(), 8, 8), (Color32{0, 255, 0, 255}));
    // A point that is not finite paints nothing.
    EXPECT_EQ(brush->Paint({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}), 0);
}

}  // namespace
}  // namespace blush
