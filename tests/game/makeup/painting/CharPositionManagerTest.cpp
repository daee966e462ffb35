#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/StartCam.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::PaintingStation;
using test::station::RegionSpec;

constexpr int kMoveFrames = 30;  // 0.5 s

Vector3 RegionCentre(int index) {
    return {static_cast<float>(10 + 2 * index), 0.0f, 0.0f};
}

// One stamp of the edge brush on a region's paint layer.
void PaintRegion(PaintingStation& station, int index) {
    ASSERT_EQ(station.Brush("Edge").Paint(RegionCentre(index)), 1);
}

bool ShowsItsStartingTexture(PaintableTexture& region) {
    return region.PaintedTexture()->PixelData() == region.StartingTexture()->PixelData();
}

void ExpectCameraAt(PaintingStation& station, const std::string& stationPath) {
    Transform& cam = station.engine().FindObjectOfType<StartCam>(true)->transform();
    Transform& target = station.Object(stationPath)->transform();
    EXPECT_EQ(cam.Parent(), &target);
    EXPECT_LT((cam.Position() - target.Position()).Magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(cam.Rotation(), target.Rotation()), 0.01f);
}

std::vector<RegionSpec> Regions(std::vector<CharPosition> types) {
    std::vector<RegionSpec> regions;
    for (CharPosition type : types) regions.push_back({type, {1.0f, 0.0f, 0.0f, 1.0f}});
    return regions;
}

TEST(CharPositionManager, TakesEachRegionsMaskFromItsPaintLayersStartingTexture) {
    PaintingStation station;
    const std::vector<PaintableObject>& regions = CharPositionManager::Instance()->PaintableObjects();
    ASSERT_EQ(regions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(regions[static_cast<std::size_t>(i)].Mask.Get(), station.Region(i).StartingTexture());
        EXPECT_EQ(regions[static_cast<std::size_t>(i)].Mask->Name(), "Mask" + std::to_string(i));
    }
}

TEST(CharPositionManager, EntersTheRegionsInOrderMovingTheCameraFromStationToStation) {
    PaintingStation station;
    station.Hub().InvokeStartMakeUp();
    station.Frames(kMoveFrames);
    ExpectCameraAt(station, "/Stations/S0");
    EXPECT_EQ(CharPositionManager::Instance()->Current(), 0);

    PaintRegion(station, 0);
    PaintRegion(station, 1);
    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(1));
    EXPECT_EQ(station.InfoLines("0"), 1);  // the index of the finished region
    EXPECT_FALSE(station.Region(0).Enabled());
    EXPECT_TRUE(station.Region(1).Enabled());
    EXPECT_TRUE(ShowsItsStartingTexture(station.Region(1)));
    EXPECT_EQ(station.Region(1).UndoCount(), 0);
    EXPECT_FALSE(ShowsItsStartingTexture(station.Region(0)));  // a finished region keeps its paint
    EXPECT_EQ(station.Brush("Edge").Paint(RegionCentre(0)), 0);  // and takes no more
    station.Frames(kMoveFrames);
    ExpectCameraAt(station, "/Stations/S1");
    EXPECT_EQ(CharPositionManager::Instance()->CurrentRegion(), &CharPositionManager::Instance()->PaintableObjects()[1]);

    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(2));
    EXPECT_EQ(station.InfoLines("1"), 1);
    EXPECT_FALSE(station.Region(1).Enabled());
    station.Frames(kMoveFrames);
    ExpectCameraAt(station, "/Stations/S2");
    EXPECT_EQ(station.Errors(), 0);
}

struct RadiusCase {
    CharPosition type;
    float radius;
};

class EnteringRegion : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(EnteringRegion, SetsEveryBrushRadiusFromTheRegionsType) {
    PaintingStation station(Regions({CharPosition::Lips, GetParam().type}));
    EXPECT_FLOAT_EQ(CharPositionManager::BrushRadius(GetParam().type), GetParam().radius);
    station.Hub().InvokeStartMakeUp();
    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(1));
    EXPECT_FLOAT_EQ(station.Brush("Main").Radius(), GetParam().radius);
    EXPECT_FLOAT_EQ(station.Brush("Edge").Radius(), GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(CharPositionManager, EnteringRegion,
                         ::testing::Values(RadiusCase{CharPosition::Lips, 0.03f}, RadiusCase{CharPosition::Cheek, 0.08f},
                                           RadiusCase{CharPosition::Eyes, 0.02f}, RadiusCase{CharPosition::Nails, 0.04f},
                                           RadiusCase{CharPosition::Hair, 0.4f}));

class FirstRegion : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(FirstRegion, IsNotEnteredThroughARegionChange) {
    PaintingStation station(Regions({GetParam().type, CharPosition::Lips}));
    PaintRegion(station, 0);
    Texture* editorMask = station.Brush("Main").BlendMode().texture.Get();
    ASSERT_NE(editorMask, nullptr);

    station.Hub().InvokeStartMakeUp();
    EXPECT_FLOAT_EQ(station.Brush("Main").Radius(), GetParam().radius);
    EXPECT_FLOAT_EQ(station.Brush("Edge").Radius(), GetParam().radius);
    EXPECT_EQ(station.Region(0).UndoCount(), 1);  // not cleared
    EXPECT_EQ(station.Brush("Main").BlendMode().texture.Get(), editorMask);
    EXPECT_EQ(station.InfoLines("-1"), 0);
    station.Frames(kMoveFrames);
    ExpectCameraAt(station, "/Stations/S0");
}

INSTANTIATE_TEST_SUITE_P(CharPositionManager, FirstRegion,
                         ::testing::Values(RadiusCase{CharPosition::Lips, test::station::kEditorRadius},
                                           RadiusCase{CharPosition::Cheek, test::station::kEditorRadius},
                                           RadiusCase{CharPosition::Eyes, test::station::kEditorRadius},
                                           RadiusCase{CharPosition::Nails, test::station::kEditorRadius},
                                           RadiusCase{CharPosition::Hair, 0.4f}));

TEST(CharPositionManager, ARegionIndexOutsideTheListIsLoggedAndChangesNothing) {
    PaintingStation station;
    station.Hub().InvokeStartMakeUp();
    station.Frames(kMoveFrames);
    station.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(7));
    EXPECT_TRUE(station.log->Contains(LogType::Error, "no face region 7"));
    EXPECT_TRUE(station.Region(0).Enabled());
    EXPECT_FLOAT_EQ(station.Brush("Main").Radius(), test::station::kEditorRadius);
    station.Frames(kMoveFrames);
    ExpectCameraAt(station, "/Stations/S0");
}

}  // namespace
}  // namespace blush
