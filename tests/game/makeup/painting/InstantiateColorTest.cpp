#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/makeup/pots/ColorManager.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/pots/Splash.h"
#include "tests/game/makeup/support/PaintingStation.h"

namespace blush {
namespace {

using test::station::kBluePaint;
using test::station::kPinkPaint;
using test::station::kRedPaint;
using test::station::PaintingStation;

constexpr double kOneBlobPerFrame = 1.0 / 30.0;  // each frame is past the 0.025 s wait
const Vector3 kSpotA{0.1f, 0.1f, 0.0f};
const Vector3 kSpotB{0.2f, 0.1f, 0.0f};  // the blue blob painted here covers spot A's ray

Splash& BlobSplash(PaintingStation& station, int index) {
    return *station.Painter().Splats.at(static_cast<std::size_t>(index))->GetComponent<Splash>();
}

// Holds the finger at `spot` for `frames` frames, starting with the press frame.
void Hold(PaintingStation& station, const Vector3& spot, int frames) {
    station.PointAt(spot);
    station.Press();
    station.Frames(frames);
}

void Lift(PaintingStation& station) {
    station.Release();
    station.Frames(1);
}

struct TimingCase {
    double step;
    int framesPerBlob;  // frames until the game time has passed 0.025 s
};

class PaintTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(PaintTiming, TheFirstBlobComesAfterTheWaitThenOneBlobPerWait) {
    const TimingCase& c = GetParam();
    PaintingStation station(PaintingStation::ThreeRegions(), c.step);
    station.Pick("Red");
    Hold(station, kSpotA, 1);
    EXPECT_EQ(station.Blobs(), 0);  // the press frame starts the routine, which waits first
    for (int frame = 1; frame <= 6 * c.framesPerBlob; ++frame) {
        station.Frames(1);
        EXPECT_EQ(station.Blobs(), frame / c.framesPerBlob) << "frame " << frame << " after the press";
    }
    EXPECT_EQ(station.Painter().ColorAmount(), InstantiateColor::kColorAmount - 6);
}

INSTANTIATE_TEST_SUITE_P(InstantiateColor, PaintTiming,
                         ::testing::Values(TimingCase{1.0 / 60.0, 2}, TimingCase{1.0 / 100.0, 3},
                                           TimingCase{1.0 / 50.0, 2}, TimingCase{1.0 / 30.0, 1}));

TEST(InstantiateColor, PaintsThirtyBlobsPerPickThenNothingUntilTheNextPick) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    Hold(station, kSpotA, 5);
    EXPECT_EQ(station.Blobs(), 0);  // nothing picked yet: no paint

    Lift(station);
    station.Pick("Red");
    Hold(station, kSpotA, 45);
    EXPECT_EQ(station.Blobs(), 30);
    EXPECT_EQ(station.Painter().ColorAmount(), 0);
    Lift(station);
    Hold(station, kSpotA, 20);
    EXPECT_EQ(station.Blobs(), 30);

    Lift(station);
    station.Pick("Pink");
    Hold(station, kSpotA, 45);
    EXPECT_EQ(station.Blobs(), 60);
}

TEST(InstantiateColor, LiftingStopsThePaintAndPressingAgainGoesOnWithWhatIsLeft) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    Hold(station, kSpotA, 11);
    EXPECT_EQ(station.Blobs(), 10);
    Lift(station);
    EXPECT_FALSE(station.Painter().HasPaintRoutine());
    station.Frames(10);
    EXPECT_EQ(station.Blobs(), 10);
    EXPECT_EQ(station.Painter().ColorAmount(), 20);

    Hold(station, kSpotA, 1);
    EXPECT_EQ(station.Blobs(), 10);
    station.Frames(40);
    EXPECT_EQ(station.Blobs(), 30);
}

TEST(InstantiateColor, ARoutineThatRanDryKeepsItsHandleUntilTheFingerLifts) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    Hold(station, kSpotA, 35);
    ASSERT_EQ(station.Blobs(), 30);
    EXPECT_TRUE(station.Painter().HasPaintRoutine());

    station.Pick("Blue");  // a refill with the finger still down
    EXPECT_EQ(station.Painter().ColorAmount(), 30);
    station.Frames(10);
    EXPECT_EQ(station.Blobs(), 30);

    Lift(station);
    Hold(station, kSpotA, 6);
    EXPECT_EQ(station.Blobs(), 35);
}

class PaintMiss : public ::testing::TestWithParam<Vector3> {};

TEST_P(PaintMiss, AStepThatMissesTheFaceUsesNoPaint) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    Hold(station, GetParam(), 20);
    EXPECT_EQ(station.Blobs(), 0);
    EXPECT_EQ(station.Painter().ColorAmount(), 30);

    station.PointAt(kSpotA);  // sliding onto the face, still held
    station.Frames(5);
    EXPECT_EQ(station.Blobs(), 5);
    EXPECT_EQ(station.Painter().ColorAmount(), 25);
}

INSTANTIATE_TEST_SUITE_P(InstantiateColor, PaintMiss,
                         ::testing::Values(Vector3{0.6f, 0.0f, 0.0f},      // beside the face
                                           Vector3{-0.3f, -0.3f, -0.5f}));  // the shield in front of it

TEST(InstantiateColor, ABlobIsTheTemplateTintedOnTheModelHolderOnTheIgnoreLayer) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Blue");
    Hold(station, kSpotA, 3);
    ASSERT_EQ(station.Blobs(), 2);
    GameObject& blob = *station.Painter().Splats[1];
    EXPECT_NE(&blob, station.Object("/Templates/BlueSplash"));
    EXPECT_EQ(blob.transform().Parent(), &station.Painter().ModelHolder()->transform());
    EXPECT_NEAR(blob.transform().Position().x, kSpotA.x, 1e-4f);
    EXPECT_NEAR(blob.transform().Position().y, kSpotA.y + 2 * InstantiateColor::kZOffsetStep, 1e-4f);
    EXPECT_NEAR(blob.transform().Position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(blob.transform().LocalEulerAngles().x, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(station.Painter().ZOffset(), 2 * InstantiateColor::kZOffsetStep);

    Splash& splash = BlobSplash(station, 1);
    EXPECT_TRUE(splash.Color.ExactlyEquals(kBluePaint));
    EXPECT_TRUE(blob.GetComponent<Renderer>()->material()->color().ExactlyEquals(kBluePaint));
    EXPECT_TRUE(blob.GetComponent<Renderer>()->material()->GetColor(Splash::kEmissionColor).ExactlyEquals(kBluePaint));
    EXPECT_TRUE(DetectColorManager::Instance()->DetectedColor().ExactlyEquals(kBluePaint));

    // The current pick's blobs are out of the mixing ray's reach; the next pick brings them back.
    EXPECT_EQ(blob.Layer(), test::station::kIgnorePaintLayer);
    const Ray ray = Camera::Main()->ScreenPointToRay(station.engine().InputState().MousePosition());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100.0f, 1u));
    Lift(station);
    station.Pick("Red");
    EXPECT_EQ(blob.Layer(), 0);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, 1u));
    EXPECT_NE(hit.gameObject->GetComponent<Splash>(), nullptr);
}

TEST(InstantiateColor, PaintingOverAnotherFamilyMixesOncePerPickAndRampsTheBlobs) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    Hold(station, kSpotA, 6);
    Lift(station);

    station.Pick("Blue");
    EXPECT_TRUE(station.Painter().ColorLock());
    Hold(station, kSpotA, 16);  // 15 blobs, every one over red blobs
    ASSERT_EQ(station.Blobs(), 5 + 15);
    const Color mixed = Color::Lerp(kBluePaint, kRedPaint, 0.5f);
    EXPECT_TRUE(ColorManager::Instance()->CurrentColor().ExactlyEquals(mixed));
    EXPECT_FALSE(station.Painter().ColorLock());
    for (int k = 0; k < 15; ++k) {
        const Color expected = Color::Lerp(kBluePaint, mixed, std::min(1.0f, 0.1f * static_cast<float>(k)));
        EXPECT_EQ(BlobSplash(station, 5 + k).Color, expected) << "blob " << k << " of the blue pick";
    }
    Lift(station);

    station.Pick("Red");  // a pick does not reset the ramp
    EXPECT_FLOAT_EQ(station.Painter().ColorLerp(), 1.0f);
}

TEST(InstantiateColor, PaintingOverTheSameFamilyNeverMixes) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    Hold(station, kSpotA, 6);
    Lift(station);
    station.Pick("Pink");
    Hold(station, kSpotA, 11);
    EXPECT_TRUE(ColorManager::Instance()->CurrentColor().ExactlyEquals(kPinkPaint));
    EXPECT_TRUE(station.Painter().ColorLock());
    for (int k = 5; k < station.Blobs(); ++k) EXPECT_TRUE(BlobSplash(station, k).Color.ExactlyEquals(kPinkPaint));
}

TEST(InstantiateColor, TheMixingRaySeesThroughThePicksOwnBlobsToTheOthers) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Red");
    Hold(station, kSpotA, 6);
    Lift(station);

    station.Pick("Blue");
    Hold(station, kSpotB, 4);  // beside the red blobs: nothing to mix with
    EXPECT_TRUE(ColorManager::Instance()->CurrentColor().ExactlyEquals(kBluePaint));
    // The big blue blobs now lie in front of the red ones along spot A's ray.
    station.PointAt(kSpotA);
    station.Frames(1);
    EXPECT_TRUE(ColorManager::Instance()->CurrentColor().ExactlyEquals(Color::Lerp(kBluePaint, kRedPaint, 0.5f)));
}

class ModelHolderAway : public ::testing::TestWithParam<const char*> {};

TEST_P(ModelHolderAway, TheModelHolderComesForwardForTheMakeUpAndGoesBackAtTheEnd) {
    PaintingStation station;
    Transform& holder = station.Painter().ModelHolder()->transform();
    EXPECT_EQ(holder.LocalPosition(), (Vector3{0.0f, 0.0f, -23.0f}));
    station.Hub().InvokeStartMakeUp();
    station.Frames(15);
    EXPECT_GT(holder.LocalPosition().z, -23.0f);
    EXPECT_LT(holder.LocalPosition().z, 0.0f);
    station.Frames(15);
    EXPECT_EQ(holder.LocalPosition(), Vector3::Zero);

    if (std::string(GetParam()) == "FailGame") {
        station.Hub().InvokeFailGame();
    } else {
        station.Hub().InvokeEndGameStart();
    }
    station.Frames(30);
    EXPECT_EQ(holder.LocalPosition(), (Vector3{0.0f, 0.0f, -23.0f}));
}

INSTANTIATE_TEST_SUITE_P(InstantiateColor, ModelHolderAway, ::testing::Values("FailGame", "EndGameStart"));

TEST(InstantiateColor, ClearFrameRemovesThePaintedBlobsButNotThePotsClones) {
    PaintingStation station(PaintingStation::ThreeRegions(), kOneBlobPerFrame);
    station.Pick("Blue");
    Hold(station, kSpotA, 6);
    Lift(station);
    std::vector<Ref<GameObject>> blobs = station.Painter().Splats;
    ASSERT_EQ(blobs.size(), 5u);

    station.Painter().ClearFrame();
    EXPECT_TRUE(station.Painter().Splats.empty());
    EXPECT_TRUE(blobs.front());  // 0.01 s later, not at once
    station.Frames(1);
    for (const Ref<GameObject>& blob : blobs) EXPECT_FALSE(blob);
    for (const char* pot : {"Red", "Pink", "Blue"}) EXPECT_NE(station.Pot(pot).HiddenSplash(), nullptr) << pot;

    station.Pot("Red").SetColor(Color::Clear);
    station.TapPot("Red");
    EXPECT_TRUE(station.Pot("Red").Color().ExactlyEquals(kRedPaint));
}

}  // namespace
}  // namespace blush
