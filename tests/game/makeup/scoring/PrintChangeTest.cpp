#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/makeup/scoring/PrintChange.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;

constexpr int kStartUpFrames = 62;  // past the 1 s start-up wait at 60 fps

std::vector<Color32> Pixels(std::initializer_list<std::pair<int, Color32>> runs) {
    std::vector<Color32> pixels;
    for (const auto& [count, color] : runs) pixels.insert(pixels.end(), static_cast<std::size_t>(count), color);
    return pixels;
}

struct AverageCase {
    const char* what;
    std::vector<Color32> pixels;
    Color32 average;
};

class AverageColor : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageColor, CountsEveryNonTransparentPixelOnceAndTruncates) {
    EXPECT_EQ(PrintChange::AverageColor(GetParam().pixels), GetParam().average) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    PrintChange, AverageColor,
    ::testing::Values(
        AverageCase{"transparent pixels are ignored", Pixels({{100, {9, 9, 9, 0}}, {100, {200, 100, 50, 255}}}), {200, 100, 50, 0}},
        AverageCase{"alpha 1 counts as much as alpha 255", Pixels({{1, {10, 20, 30, 1}}, {1, {30, 40, 50, 255}}}), {20, 30, 40, 0}},
        AverageCase{"the average is truncated", Pixels({{2, {0, 0, 0, 255}}, {1, {2, 5, 255, 255}}}), {0, 1, 85, 0}},
        AverageCase{"no non-transparent pixel", Pixels({{64, {255, 255, 255, 0}}}), {0, 0, 0, 0}},
        AverageCase{"no pixel at all", {}, {0, 0, 0, 0}}));

TEST(PrintChange, AnAverageOfMillionsOfPixelsLosesNothing) {
    // A single-precision sum of 2048 x 2048 texels of 200 stops growing exactly past 2^24.
    const std::vector<Color32> uniform(2048u * 2048u, Color32{200, 201, 7, 255});
    EXPECT_EQ(PrintChange::AverageColor(uniform), (Color32{200, 201, 7, 0}));
}

TEST(PrintChange, SelectsTheFirstRegionsTextureOneSecondAfterItStarts) {
    PaintingStation station;
    PrintChange& measure = *PrintChange::Instance();
    station.Frames(57);
    EXPECT_EQ(measure.MainTexture(), nullptr);
    station.Frames(4);
    EXPECT_EQ(measure.MainTexture(), station.Region(0).PaintedTexture());
    EXPECT_EQ(measure.CurrentMat(), 0);

    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(1));
    EXPECT_EQ(measure.CurrentMat(), 1);
    EXPECT_EQ(measure.MainTexture(), station.Region(1).PaintedTexture());
    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(1));  // the argument is not used
    EXPECT_EQ(measure.CurrentMat(), 2);
    EXPECT_EQ(measure.MainTexture(), station.Region(2).PaintedTexture());
}

class Measurement : public ::testing::TestWithParam<bool> {};

TEST_P(Measurement, AveragesThePaintedTextureAndRestoresTheRenderTarget) {
    PaintingStation station;
    station.Frames(kStartUpFrames);
    Texture2D& painted = *station.Region(0).PaintedTexture();
    painted.SetPixels32(Pixels({{32, {1, 2, 3, 0}}, {32, {200, 100, 50, 255}}}));
    painted.Apply();

    RenderTexture elsewhere(4, 4);
    RenderTexture* before = GetParam() ? &elsewhere : nullptr;
    RenderTexture::SetActive(before);
    PrintChange& measure = *PrintChange::Instance();
    measure.ChangeCheck();
    EXPECT_EQ(measure.Color(), (Color32{200, 100, 50, 0}));
    EXPECT_EQ(measure.TexColors().size(), 64u);
    EXPECT_EQ(RenderTexture::Active(), before);

    painted.SetPixels32(Pixels({{64, {10, 20, 30, 255}}}));  // a second confirm reads afresh
    painted.Apply();
    measure.ChangeCheck();
    EXPECT_EQ(measure.Color(), (Color32{10, 20, 30, 0}));
    EXPECT_EQ(RenderTexture::Active(), before);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(station.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(PrintChange, Measurement, ::testing::Values(false, true));

TEST(PrintChange, AMeasurementBeforeTheTextureIsSelectedGivesTransparentBlack) {
    PaintingStation station;
    PrintChange& measure = *PrintChange::Instance();
    measure.SetColor({1, 2, 3, 4});
    measure.ChangeCheck();
    EXPECT_EQ(measure.Color(), (Color32{0, 0, 0, 0}));
    EXPECT_TRUE(station.log->Contains(LogType::Error, "no texture to measure"));
}

// A region whose renderer carries RefreshTextures has its paint layer put back into the
// material before its texture is taken; without it the material's texture is taken as it is.
class RegionRefresh : public ::testing::TestWithParam<bool> {};

TEST_P(RegionRefresh, DecidesWhetherThePaintLayerIsPutBackBeforeTheTextureIsTaken) {
    const bool refresh = GetParam();
    PaintingStation station(PaintingStation::ThreeRegions(), 1.0 / 60.0, refresh);
    station.Frames(kStartUpFrames);
    Material& material = *station.Object("/Regions/R1")->GetComponent<Renderer>()->materials()[0];
    Texture2D decoy(2, 2);
    decoy.SetPixels32(Pixels({{4, {90, 90, 90, 255}}}));
    material.SetMainTexture(&decoy);

    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(1));
    PrintChange& measure = *PrintChange::Instance();
    Texture* painted = station.Region(1).PaintedTexture();
    EXPECT_EQ(measure.MainTexture(), refresh ? painted : static_cast<Texture*>(&decoy));
    EXPECT_EQ(material.mainTexture(), refresh ? painted : static_cast<Texture*>(&decoy));

    // At the confirm a refreshed region reads the material's texture again; another keeps its own.
    Texture2D later(2, 2);
    later.SetPixels32(Pixels({{4, {40, 50, 60, 255}}}));
    material.SetMainTexture(&later);
    measure.ChangeCheck();
    EXPECT_EQ(measure.Color(), refresh ? (Color32{40, 50, 60, 0}) : (Color32{90, 90, 90, 0}));
    material.SetMainTexture(nullptr);
}

INSTANTIATE_TEST_SUITE_P(PrintChange, RegionRefresh, ::testing::Values(false, true));

}  // namespace
}  // namespace blush
