#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/makeup/outcome/ScanResults.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "tests/game/makeup/support/PaintingStation.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::PaintingStation;

constexpr int kStartUpFrames = 62;  // past PrintChange's 1 s start-up wait at 60 fps
constexpr int kButtonFrames = 32;   // 0.5 s and a frame
constexpr int kScanFrames = 160;    // past the 2.5 s scan

// A station of three regions whose scans are recorded: each region's paint layer is filled with
// one colour, confirmed, and its scan run to the end.
class Recording : public ::testing::Test {
protected:
    Recording() {
        station.Object("/Managers")->AddComponent<ScanResults>();
        station.Frames(kStartUpFrames);
        station.Hub().InvokeStartMakeUp();
    }
    void ConfirmWith(Color32 color) {
        station.Frames(kButtonFrames);
        ConfirmColor& confirm = *ConfirmColor::Instance();
        Texture2D& painted = *station.Region(confirm.Cur()).PaintedTexture();
        painted.SetPixels32(std::vector<Color32>(painted.PixelData().size(), color));
        painted.Apply();
        confirm.ConfirmButtonOf()->onClick.Invoke();
        station.Frames(kScanFrames);
    }
    ScanResults& Results() { return *ScanResults::Instance(); }

    PaintingStation station;  // lips (1, 0, 0), cheek (0.8, 0.2, 0.4), eyes (0.2, 0.2, 0.2)
};

TEST_F(Recording, EveryScanRecordsItsRegionAndTheAccuracyItShowed) {
    ConfirmWith({128, 0, 0, 255});     // 50
    ConfirmWith({200, 60, 100, 255});  // 95
    ConfirmWith({51, 51, 51, 255});    // 100
    using Entry = ScanResults::Entry;
    EXPECT_EQ(Results().Entries(), (std::vector<Entry>{{CharPosition::Lips, 50}, {CharPosition::Cheek, 95},
                                                        {CharPosition::Eyes, 100}}));
    EXPECT_EQ(Results().Average(), 82);  // 245 / 3, rounded
    EXPECT_FALSE(Results().Failed());
    EXPECT_EQ(station.Errors(), 0);
}

TEST_F(Recording, AFailedScanIsTheFailedRegionWithItsAccuracy) {
    ConfirmWith({255, 0, 0, 255});    // 100
    ConfirmWith({255, 255, 255, 255});  // worse than black: 0, the level fails
    const std::optional<ScanResults::Entry> failed = Results().Failed();
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, (ScanResults::Entry{CharPosition::Cheek, 0}));
    EXPECT_EQ(ScanResults::Line(*failed), "BLUSH 0%");
    EXPECT_EQ(Results().Average(), 50);
}

TEST(ScanResults, AScanWithoutAConfirmedRegionIsReportedAndNotRecorded) {
    PaintingStation station;
    station.Object("/Managers")->AddComponent<ScanResults>();
    station.Frames(1);
    station.Hub().InvokeStartScan();  // no confirm has happened: no region was scanned
    EXPECT_TRUE(ScanResults::Instance()->Entries().empty());
    EXPECT_EQ(station.Errors(), 1);
}

// The outcome panels' texts, written from the recorded scans when a panel opens.
struct PanelCase {
    const char* name;
    bool failedOnly;
    std::vector<ScanResults::Entry> scans;
    const char* regions;
    const char* summary;
};

void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

class OutcomePanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(OutcomePanel, ShowsTheRecordedScansWhenItOpens) {
    const PanelCase& c = GetParam();
    test::station::SmallScene scene(std::string(R"(
      {"name": "Hub", "components": [{"type": "EventManager"}, {"type": "ScanResults"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Panel", "active": false, "components": [{"type": "RectTransform"},
           {"type": "OutcomeResults", "fields": {"_regions": "./Regions", "_summary": "./Summary", "_failedOnly": )") +
                                            (c.failedOnly ? "true" : "false") + R"(}}], "children": [
          {"name": "Regions", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "old"}}]},
          {"name": "Summary", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "old"}}]}]}]})");
    scene.Load();
    for (const ScanResults::Entry& scan : c.scans) scene.Get<ScanResults>("/Hub").Record(scan.region, scan.accuracy);
    scene.engine->Find("/Canvas")->transform().Find("Panel")->gameObject().SetActive(true);
    EXPECT_EQ(scene.Get<Text>("/Canvas/Panel/Regions").text, c.regions);
    EXPECT_EQ(scene.Get<Text>("/Canvas/Panel/Summary").text, c.summary);
}

INSTANTIATE_TEST_SUITE_P(
    ScanResults, OutcomePanel,
    ::testing::Values(
        PanelCase{"EverySuccessfulScanAndTheAverage", false,
                  {{CharPosition::Nails, 81}, {CharPosition::Hair, 76}, {CharPosition::Eyes, 55}},
                  "NAILS 81%\nHAIR 76%\nEYES 55%", "AVERAGE 71%"},
        PanelCase{"NothingBeforeAScan", false, {}, "", ""},
        PanelCase{"TheFailedScan", true, {{CharPosition::Cheek, 64}, {CharPosition::Lips, 12}}, "LIPS 12%", "20% TO PASS"},
        PanelCase{"NoFailedScanWhenTheLastPassed", true, {{CharPosition::Lips, 64}}, "", ""}),
    [](const ::testing::TestParamInfo<PanelCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace blush
