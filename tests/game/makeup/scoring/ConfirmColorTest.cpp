#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "game/flow/StartCam.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "game/makeup/scoring/PrintChange.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;
using test::station::RegionSpec;

constexpr int kStartUpFrames = 62;  // past PrintChange's 1 s start-up wait at 60 fps
constexpr int kButtonFrames = 30;   // 0.5 s
constexpr int kScanFrames = 160;    // past the 2.5 s scan

struct AccuracyCase {
    Color target;
    Color32 measured;
    int accuracy;
};

class Accuracy : public ::testing::TestWithParam<AccuracyCase> {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_P(Accuracy, MapsTheScoreFromBlacksScoreToOneHundred) {
    const AccuracyCase& c = GetParam();
    EXPECT_EQ(static_cast<int>(ConfirmColor::Accuracy(c.measured, c.target)), c.accuracy);
}

INSTANTIATE_TEST_SUITE_P(
    ConfirmColor, Accuracy,
    ::testing::Values(AccuracyCase{{1.0f, 0.0f, 0.0f}, {255, 0, 0, 0}, 100},     // the exact target
                      AccuracyCase{{1.0f, 0.0f, 0.0f}, {128, 0, 0, 0}, 50},      // halfway
                      AccuracyCase{{1.0f, 0.0f, 0.0f}, {0, 0, 0, 0}, 0},         // black
                      AccuracyCase{{0.2f, 0.2f, 0.2f}, {255, 255, 255, 0}, 0},   // worse than black
                      AccuracyCase{{0.8f, 0.2f, 0.4f}, {200, 60, 100, 0}, 95},   // 15 of 765 away
                      AccuracyCase{{0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}, 0},         // a black target: no range
                      AccuracyCase{{0.0f, 0.0f, 0.0f}, {90, 10, 200, 0}, 0},
                      AccuracyCase{{1.0f, 1.0f, 1.0f}, {51, 51, 51, 0}, 20},     // exactly 20
                      AccuracyCase{{1.0f, 1.0f, 1.0f}, {50, 50, 50, 0}, 19},
                      AccuracyCase{{1.0f, 0.0f, 0.0f}, {52, 0, 0, 0}, 20},
                      // Targets that are not finite colours (damaged data) score nothing.
                      AccuracyCase{{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}, {255, 0, 0, 0}, 0},
                      AccuracyCase{{std::numeric_limits<float>::infinity(), 0.5f, 0.5f}, {255, 128, 128, 0}, 0}));

TEST(ConfirmColor, EachScoreWritesItsFourDiagnosticLines) {
    Engine engine(test::QuietOptions());
    test::LogCapture log(engine);
    const float score = ConfirmColor::Score({200, 60, 100, 0}, {0.8f, 0.2f, 0.4f, 1.0f});
    EXPECT_NEAR(score, 100.0f - 100.0f * 15.0f / 765.0f, 1e-4f);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0].text, "RGBA(200, 60, 100, 0)   RGBA(204.000, 51.000, 102.000, 255.000)");
    EXPECT_EQ(log.lines[1].text, "RGBA(4.000, 9.000, 2.000, 1.000)KKK");
    EXPECT_EQ(log.lines[2].text, "RGBA(0.016, 0.035, 0.008, 0.004)ortt");
    EXPECT_EQ(log.lines[3].text.rfind("ORTTTT 98.039", 0), 0u) << log.lines[3].text;
    for (const auto& line : log.lines) EXPECT_EQ(line.type, LogType::Info);
}

// A station whose regions' paint layers are filled with a colour before each confirm.
class Confirming : public ::testing::Test {
protected:
    explicit Confirming(const std::vector<RegionSpec>& regions = PaintingStation::ThreeRegions()) : station(regions) {
        station.Frames(kStartUpFrames);
        station.Hub().InvokeStartMakeUp();
        station.Frames(kButtonFrames + 1);
    }

    // The events of the confirm and the decision, in raise order.
    std::vector<std::string> Events() const {
        return station.Raised({"StartScan", "EndScan", "FailGame", "EndGameStart", "ChangeCharPosition"});
    }
    void Fill(int region, Color32 color) {
        Texture2D& painted = *station.Region(region).PaintedTexture();
        painted.SetPixels32(std::vector<Color32>(painted.PixelData().size(), color));
        painted.Apply();
    }
    GameObject& Button() { return *station.Object("/HudCanvas/Confirm"); }
    ConfirmColor& Confirm() { return *ConfirmColor::Instance(); }
    // Waits for the button, fills the current region, presses confirm and runs the scan to its end.
    void ConfirmWith(Color32 color) {
        for (int frame = 0; frame < kButtonFrames + 2 && !Button().ActiveSelf(); ++frame) station.Frames(1);
        ASSERT_TRUE(Button().ActiveSelf());
        Fill(Confirm().Cur(), color);
        Confirm().ConfirmButtonOf()->onClick.Invoke();
        station.Frames(kScanFrames);
    }

    PaintingStation station;
};

TEST(ConfirmColor, TheButtonAppearsHalfASecondAfterTheMakeUpStartsAndGoesAtTheEnd) {
    PaintingStation fresh;
    GameObject& button = *fresh.Object("/HudCanvas/Confirm");
    fresh.Hub().InvokeStartMakeUp();
    fresh.Frames(kButtonFrames - 1);
    EXPECT_FALSE(button.ActiveSelf());
    fresh.Frames(2);
    EXPECT_TRUE(button.ActiveSelf());
    fresh.Hub().InvokeEndGameEnd();
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(Confirming, AConfirmMeasuresScoresAndStartsTheScanWithTheButtonHidden) {
    ASSERT_TRUE(Button().ActiveSelf());
    Haptics::ClearRequests();
    Fill(0, {200, 0, 0, 255});
    Confirm().OnClick();
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{"HeavyImpact"});
    EXPECT_EQ(PrintChange::Instance()->Color(), (Color32{200, 0, 0, 0}));
    EXPECT_FLOAT_EQ(Confirm().AverageAccuracy(), 78.0f);  // 100 * 200 / 255, truncated
    EXPECT_EQ(Confirm().Cur(), 1);
    EXPECT_EQ(Events(), std::vector<std::string>{"StartScan"});
    EXPECT_FALSE(Button().ActiveSelf());
    int scores = 0;  // the measured colour's and black's
    for (const auto& line : station.log->lines) scores += line.text.ends_with("KKK") ? 1 : 0;
    EXPECT_EQ(scores, 2);
}

TEST_F(Confirming, APassedScanMovesToTheNextRegionAndBringsTheButtonBack) {
    Haptics::ClearRequests();
    ConfirmWith({255, 0, 0, 255});
    EXPECT_EQ(Events(), (std::vector<std::string>{"StartScan", "EndScan", "ChangeCharPosition(1)"}));
    EXPECT_EQ(Haptics::PlayedTypes(), (std::vector<std::string>{"HeavyImpact", "MediumImpact"}));
    EXPECT_FALSE(Button().ActiveSelf());
    station.Frames(kButtonFrames);  // 0.5 s after the region change
    EXPECT_TRUE(Button().ActiveSelf());
}

TEST_F(Confirming, AScanBelowTwentyFailsTheLevel) {
    Haptics::ClearRequests();
    ConfirmWith({50, 0, 0, 255});  // 19
    EXPECT_FLOAT_EQ(Confirm().AverageAccuracy(), 19.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StartScan", "EndScan", "FailGame"}));
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{"HeavyImpact"});
    EXPECT_FALSE(Button().ActiveSelf());
}

TEST_F(Confirming, ThreeRegionsChangeTwiceThenEndTheLevelWithTheCameraAtTheFinalStation) {
    ConfirmWith({52, 0, 0, 255});  // exactly 20 passes
    EXPECT_FLOAT_EQ(Confirm().AverageAccuracy(), 20.0f);
    ConfirmWith({200, 60, 100, 255});
    EXPECT_FLOAT_EQ(Confirm().AverageAccuracy(), 95.0f);
    ConfirmWith({51, 51, 51, 255});
    EXPECT_FLOAT_EQ(Confirm().AverageAccuracy(), 100.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StartScan", "EndScan", "ChangeCharPosition(1)", "StartScan", "EndScan",
                                                "ChangeCharPosition(2)", "StartScan", "EndScan", "EndGameStart"}));
    station.Frames(kButtonFrames);
    EXPECT_FALSE(Button().ActiveSelf());
    Transform& cam = station.engine().FindObjectOfType<StartCam>(true)->transform();
    EXPECT_EQ(cam.Parent(), &station.Object("/Stations/Final")->transform());
    EXPECT_LT((cam.Position() - cam.Parent()->Position()).Magnitude(), 1e-4f);
    EXPECT_EQ(station.Errors(), 0);
}

class Decision : public ::testing::TestWithParam<std::pair<float, const char*>> {};

TEST_P(Decision, TheDecisionReadsTheAccuracyAtTheEndOfTheScan) {
    PaintingStation station;
    ConfirmColor::Instance()->SetAverageAccuracy(GetParam().first);
    station.Hub().InvokeEndScan();
    EXPECT_EQ(station.Raised({"FailGame", "ChangeCharPosition", "EndGameStart"}), std::vector<std::string>{GetParam().second});
}

INSTANTIATE_TEST_SUITE_P(ConfirmColor, Decision,
                         ::testing::Values(std::pair<float, const char*>{19.0f, "FailGame"},
                                           std::pair<float, const char*>{20.0f, "ChangeCharPosition(0)"},
                                           std::pair<float, const char*>{0.0f, "FailGame"},
                                           std::pair<float, const char*>{100.0f, "ChangeCharPosition(0)"}));

class LastRegion : public Confirming {
protected:
    LastRegion() : Confirming({{CharPosition::Hair, {1.0f, 1.0f, 1.0f, 1.0f}}}) {}
};

TEST_F(LastRegion, APassedLastScanEndsTheLevelAndAFailedOneFailsIt) {
    ConfirmWith({51, 51, 51, 255});
    EXPECT_EQ(Events(), (std::vector<std::string>{"StartScan", "EndScan", "EndGameStart"}));
    station.Frames(kButtonFrames);
    EXPECT_FALSE(Button().ActiveSelf());  // no region left: the button stays away
    Confirm().OnClick();  // one confirm too many: nothing to measure against
    station.Frames(kScanFrames);
    EXPECT_EQ(Events().size(), 3u);
    EXPECT_TRUE(station.log->Contains(LogType::Error, "no face region 1 to confirm"));
}

}  // namespace
}  // namespace blush
