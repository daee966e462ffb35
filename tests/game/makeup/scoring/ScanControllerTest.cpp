#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "game/makeup/scoring/ScanController.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;

constexpr int kPopFrames = 30;     // 0.5 s at 60 fps
constexpr int kPulseFrames = 48;   // four loops of 0.2 s
constexpr int kCountFrames = 120;  // 2 s
constexpr int kSweepFrames = 150;  // 2.5 s

class Scanning : public ::testing::Test {
protected:
    Scanning() : station({{CharPosition::Cheek, {0.8f, 0.2f, 0.4f, 1.0f}}, {CharPosition::Lips, {1.0f, 0.0f, 0.0f, 1.0f}}}) {
        station.Hub().EndScan.Add([this] { endFrames.push_back(station.Frame()); });
        station.Frames(62);
        station.Hub().InvokeStartMakeUp();
        station.Frames(31);
        Texture2D& painted = *station.Region(0).PaintedTexture();
        painted.SetPixels32(std::vector<Color32>(painted.PixelData().size(), Color32{200, 60, 100, 255}));
        painted.Apply();
        ConfirmColor::Instance()->ConfirmButtonOf()->onClick.Invoke();  // accuracy 95
        start = station.Frame();
    }

    GameObject& Bar() { return *station.Object("/Scanner/Bar"); }
    GameObject& Display() { return *station.Object("/HudCanvas/Accuracy"); }
    Text& Percent() { return station.Get<Text>("/HudCanvas/Accuracy/Percent"); }
    Text& Add() { return station.Get<Text>("/HudCanvas/Accuracy/Add"); }
    int Elapsed() { return static_cast<int>(station.Frame() - start); }

    PaintingStation station;
    std::vector<std::int64_t> endFrames;
    std::int64_t start = 0;
};

TEST_F(Scanning, TheBarSweepsForTwoAndAHalfSecondsThenReturnsAndEndScanIsRaised) {
    ASSERT_FLOAT_EQ(ConfirmColor::Instance()->AverageAccuracy(), 95.0f);
    EXPECT_TRUE(Bar().ActiveSelf());
    EXPECT_FLOAT_EQ(Bar().transform().LocalPosition().x, 0.5f);
    station.Frames(kSweepFrames / 2);
    // The default ease (out-quad) is three quarters of the way at half time.
    EXPECT_NEAR(Bar().transform().LocalPosition().x, 0.5f - 0.75f * ScanController::kSweepDistance, 1e-3f);
    station.Frames(kSweepFrames / 2 - 1);
    EXPECT_TRUE(endFrames.empty());
    EXPECT_TRUE(Bar().ActiveSelf());

    station.Frames(1);
    EXPECT_EQ(endFrames, std::vector<std::int64_t>{start + kSweepFrames});
    EXPECT_FALSE(Bar().ActiveSelf());
    EXPECT_FLOAT_EQ(Bar().transform().LocalPosition().x, 0.5f);
    EXPECT_FALSE(Display().ActiveSelf());
    EXPECT_EQ(Percent().transform().LocalScale(), Vector3::Zero);
    station.Frames(60);
    EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(Scanning, TheDisplayPopsPulsesAndCountsUpToTheAccuracyInTwoSecondsColouredByTheGradient) {
    EXPECT_TRUE(Display().ActiveSelf());
    EXPECT_EQ(Display().transform().LocalScale(), Vector3::Zero);
    station.Frames(kPopFrames);
    EXPECT_EQ(Display().transform().LocalScale(), Vector3::One);
    EXPECT_NEAR(Percent().transform().LocalScale().x, ScanController::kTextScale, 1e-4f);

    float largest = 0.0f;
    for (int frame = 0; frame < kPulseFrames; ++frame) {
        station.Frames(1);
        largest = std::max(largest, Percent().transform().LocalScale().x);
    }
    EXPECT_NEAR(largest, ScanController::kTextScale + ScanController::kPulseGrowth, 0.05f);
    EXPECT_NEAR(Percent().transform().LocalScale().x, ScanController::kTextScale, 1e-4f);

    const int halfway = station.Get<ScanController>("/Scanner").Count();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 95);
    station.Frames(kCountFrames - Elapsed());
    EXPECT_EQ(station.Get<ScanController>("/Scanner").Count(), 95);
    EXPECT_EQ(Percent().text, "95%");
    const Color expected = Color::Lerp(Color{1.0f, 0.0f, 0.0f, 1.0f}, Color{0.0f, 1.0f, 0.0f, 1.0f}, 0.95f);
    EXPECT_EQ(Percent().color, expected);
    EXPECT_EQ(Add().color, expected);
    EXPECT_TRUE(endFrames.empty());  // the count ends half a second before the sweep
}

}  // namespace
}  // namespace blush
