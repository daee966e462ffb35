/*
 * Checks how a virtual camera builds its pose from its transform, an optional follow stage, a
 * look-at target and a noise stage, and how that pose reaches the main camera. Follow and look-at
 * results are written back to the virtual camera's transform, while noise is added to the pose
 * alone. The fixture's brain cuts, so one step is enough for the main camera to show the pose. The
 * last test sets the same stages from a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/vcam/VcamTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;
using test::ExpectSameRotation;

class VirtualCameras : public ::testing::Test {
protected:
    // Objects are made in the body, after the engine member has been built. The camera is live
    // from the start and is the only one, so the brain picks it on the first step.
    VirtualCameras() : logs(engine) {
        brain = test::MakeMainCamera();
        target = &GameObject::Create("Target")->transform();
        camera = test::MakeVirtualCamera("Eye", {0, 0, 0});
    }

    Transform& Main() const { return brain->transform(); }

    // Must stay above logs: members are built in the order of declaration, and logs needs a
    // finished engine.
    Engine engine{test::QuietOptions()};
    test::LogCapture logs;
    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
    VirtualCamera* camera = nullptr;
};

// --- Follow.

struct FollowCase {
    const char* name;
    FollowSpace space;
    Vector3 expected;  // target at (1, 2, 3) turned 90 degrees about up, offset (0, 1, -10)
};

class FollowOffsets : public VirtualCameras, public ::testing::WithParamInterface<FollowCase> {};

// In world space the offset is simply added: (1, 2, 3) + (0, 1, -10) = (1, 3, -7). In target space
// it is turned first, to (-10, 1, 0), which gives (-9, 3, 3).
TEST_P(FollowOffsets, TheCameraSitsAtTheTargetPlusTheOffset) {
    target->SetPosition({1, 2, 3});
    target->SetEulerAngles({0, 90, 0});
    FollowStage* stage = camera->gameObject().AddComponent<FollowStage>();
    stage->followOffset = {0, 1, -10};
    stage->offsetSpace = GetParam().space;
    camera->SetFollow(target);
    engine.Step();
    ExpectNear(camera->Pose().position, GetParam().expected);
    // Following moves the virtual camera's own transform too, not just its pose.
    ExpectNear(camera->transform().Position(), GetParam().expected);
    ExpectNear(Main().Position(), GetParam().expected);
    // The camera keeps following as the target moves.
    target->SetPosition({5, 2, 3});
    engine.Step();
    // The target moved by 4 in x and kept its rotation, so either case shifts by the same amount.
    ExpectNear(Main().Position(), GetParam().expected + Vector3{4, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Spaces, FollowOffsets,
                         ::testing::Values(FollowCase{"World", FollowSpace::World, {1, 3, -7}},
                                           // Up by 90 turns forward onto right: -10 z is -10 x.
                                           FollowCase{"Target", FollowSpace::Target, {-9, 3, 3}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(VirtualCameras, WithoutATargetOrAnEnabledStageTheCameraStaysAtItsTransform) {
    camera->transform().SetPosition({4, 4, 4});
    target->SetPosition({9, 9, 9});
    FollowStage* stage = camera->gameObject().AddComponent<FollowStage>();
    engine.Step();  // a stage but no target
    ExpectNear(Main().Position(), {4, 4, 4});
    camera->SetFollow(target);
    stage->SetEnabled(false);
    engine.Step();  // a target but a disabled stage
    ExpectNear(Main().Position(), {4, 4, 4});
    stage->SetEnabled(true);
    engine.Step();
    // Uses the stage's own default offset, so the test holds whatever that default is.
    ExpectNear(Main().Position(), Vector3{9, 9, 9} + stage->followOffset);
    Destroy(&target->gameObject());
    engine.Step();  // the target is gone: the camera stays where it was taken
    ExpectNear(Main().Position(), Vector3{9, 9, 9} + stage->followOffset);
    // Follow() must give null for a destroyed target, not the old pointer.
    EXPECT_EQ(camera->Follow(), nullptr);
}

// --- Look-at.

TEST_F(VirtualCameras, LookAtAimsAtTheTargetAndClearingItKeepsTheTransformRotation) {
    camera->transform().SetPosition({0, 0, 0});
    target->SetPosition({10, 0, 0});
    camera->SetLookAt(target);
    engine.Step();
    const Quaternion towardsX = Quaternion::LookRotation({1, 0, 0});
    ExpectSameRotation(Main().Rotation(), towardsX);
    ExpectNear(Main().Forward(), {1, 0, 0});
    // The look-at rotation was left on the transform: clearing the target changes nothing...
    camera->SetLookAt(nullptr);
    // Moved so that a camera still looking at it would turn, and an unchanged rotation proves that
    // the target was let go.
    target->SetPosition({0, 10, 10});
    engine.Step();
    ExpectSameRotation(Main().Rotation(), towardsX);
    // ...and from then on the transform's own rotation counts.
    camera->transform().SetEulerAngles({0, 180, 0});
    engine.Step();
    ExpectSameRotation(Main().Rotation(), Quaternion::Euler(0, 180, 0));
}

TEST_F(VirtualCameras, LookAtComesFromTheFollowedPosition) {
    FollowStage* stage = camera->gameObject().AddComponent<FollowStage>();
    stage->followOffset = {0, 5, -5};
    camera->SetFollow(target);
    camera->SetLookAt(target);
    engine.Step();
    ExpectNear(Main().Position(), {0, 5, -5});
    // Aiming happens after following: from (0, 5, -5) to the origin the direction is (0, -5, 5).
    // From the position before following, the camera would be on the target itself, with no
    // direction to aim in.
    ExpectNear(Main().Forward(), Vector3{0, -1, 1}.Normalized());
}

TEST_F(VirtualCameras, AFieldOfViewOutOfRangeIsLoggedAndIgnored) {
    // Both ends, 0 and 180, are out of range. NaN needs its own case, since every ordered
    // comparison with it is false and a plain test for too small or too large would let it
    // through.
    for (const float bad : {0.0f, -10.0f, 180.0f, std::nanf("")}) {
        camera->SetFieldOfView(bad);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f) << bad;
    }
    // One error for each rejected value, with no merging of repeats.
    EXPECT_EQ(logs.Count(LogType::Error), 4);
}

// --- Noise.

TEST_F(VirtualCameras, NoiseOfAmplitudeZeroLeavesThePoseExactlyAlone) {
    camera->transform().SetPosition({1, 2, 3});
    // A turn about all three axes, so needless arithmetic on the rotation would be likely to show
    // as rounding in the exact comparison.
    camera->transform().SetEulerAngles({10, 20, 30});
    NoiseStage* noise = camera->gameObject().AddComponent<NoiseStage>();
    noise->amplitudeGain = 0.0f;
    noise->frequencyGain = 3.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step();
        ASSERT_TRUE(camera->Pose().position.ExactlyEquals(camera->transform().Position()));
        ASSERT_TRUE(camera->Pose().rotation.ExactlyEquals(camera->transform().Rotation()));
    }
    // 120 frames of 1/60 s at three times the speed make about 6, and the bound leaves some slack.
    // Without this check a stage that never ran would pass too.
    EXPECT_GT(noise->Phase(), 5.9);  // the noise ran, at three times the speed
}

TEST_F(VirtualCameras, NoiseShakesThePoseSmoothlyWithinItsAmplitudeButNotTheTransform) {
    NoiseStage* noise = camera->gameObject().AddComponent<NoiseStage>();
    noise->amplitudeGain = 10.0f;
    // The largest offset on each axis: the profile's amplitude times the gain.
    const Vector3 reach = noise->profile.positionAmplitude * noise->amplitudeGain;
    float largest = 0.0f;
    Vector3 previous = camera->Pose().position;
    for (int frame = 0; frame < 300; ++frame) {
        engine.Step();
        // The camera rests at the origin, so the pose's position is the noise offset itself.
        const Vector3 offset = camera->Pose().position;
        ASSERT_LE(std::abs(offset.x), reach.x + 1e-5f);
        ASSERT_LE(std::abs(offset.y), reach.y + 1e-5f);
        ASSERT_LE(std::abs(offset.z), reach.z + 1e-5f);
        // Smooth: no jump between frames of more than a tenth of the reach.
        ASSERT_LT(Vector3::Distance(offset, previous), 0.1f * reach.Magnitude()) << frame;
        largest = std::max(largest, offset.Magnitude());
        previous = offset;
        // If noise were written back to the transform, it would add up from frame to frame and the
        // camera would drift away.
        ASSERT_TRUE(camera->transform().Position().ExactlyEquals(Vector3::Zero));
    }
    // Guards against noise that stays within its bounds only because it hardly moves.
    EXPECT_GT(largest, 0.2f * reach.Magnitude());  // it did shake
    EXPECT_GT(Quaternion::Angle(Main().Rotation(), Quaternion::Identity), 0.0f);
    ExpectNear(Main().Position(), camera->Pose().position);
}

TEST_F(VirtualCameras, NoiseIsTheSameForTheSameSeedAndTimes) {
    auto shaken = [this](std::int32_t seed) {
        VirtualCamera* other = test::MakeVirtualCamera("Other", {0, 0, 0});
        NoiseStage* noise = other->gameObject().AddComponent<NoiseStage>();
        noise->seed = seed;
        return other;
    };
    // Keeps the default seed and must match the twin with seed 0. All three stages are added
    // before the first frame, so they run through the same times and only the seed can set them
    // apart.
    camera->gameObject().AddComponent<NoiseStage>();
    VirtualCamera* twin = shaken(0);
    VirtualCamera* stranger = shaken(7);
    engine.RunFrames(40);
    // Poses are read from the virtual cameras, because the main camera shows just the active one.
    EXPECT_TRUE(camera->Pose().position.ExactlyEquals(twin->Pose().position));
    EXPECT_TRUE(camera->Pose().rotation.ExactlyEquals(twin->Pose().rotation));
    EXPECT_FALSE(camera->Pose().position.ExactlyEquals(stranger->Pose().position));
}

TEST_F(VirtualCameras, AFrequencyGainOfZeroHoldsTheNoiseStill) {
    NoiseStage* noise = camera->gameObject().AddComponent<NoiseStage>();
    engine.RunFrames(10);
    noise->frequencyGain = 0.0f;
    // One step with the new gain before the pose is copied, so both poses compared come from a
    // gain of zero.
    engine.Step();
    const CameraPose held = camera->Pose();
    engine.RunFrames(10);
    EXPECT_TRUE(camera->Pose().position.ExactlyEquals(held.position));
}

// --- Data.

TEST(VirtualCameraData, EveryStageIsSetFromTheSceneFile) {
    test::AssetFolder assets;
    // References are given as object paths, enums by name and vectors as arrays. The profile lists
    // only two of its fields on purpose, to test that the others keep their defaults.
    assets.Write("scenes/Stage.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
         {"type": "Camera"},
         {"type": "CameraBrain", "fields": {"defaultBlendTime": 0.5, "defaultBlendEase": "OutCubic"}}]},
      {"name": "Face", "position": [0, 1, 0]},
      {"name": "Cam", "components": [
         {"type": "VirtualCamera", "fields": {"follow": "/Face", "lookAt": "/Face", "fieldOfView": 30}},
         {"type": "FollowStage", "fields": {"followOffset": [0, 0, -4], "offsetSpace": "Target"}},
         {"type": "NoiseStage", "fields": {"amplitudeGain": 0, "frequencyGain": 2, "seed": 3,
            "profile": {"positionAmplitude": [1, 2, 3], "rotationFrequency": [4, 5, 6]}}}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    test::LogCapture logs(engine);
    ASSERT_TRUE(engine.Scenes().LoadScene("Stage"));
    // The brain picks the camera and applies its pose in this step. The blend time of 0.5 does not
    // delay it, as the first camera is always a cut.
    engine.Step();

    auto* brain = engine.Find("/Main Camera")->GetComponent<CameraBrain>();
    EXPECT_FLOAT_EQ(brain->DefaultBlendTime(), 0.5f);
    EXPECT_EQ(brain->DefaultBlendEase(), Ease::OutCubic);
    auto* camera = engine.Find("/Cam")->GetComponent<VirtualCamera>();
    EXPECT_EQ(brain->ActiveVirtualCamera(), camera);
    EXPECT_EQ(camera->Follow(), &engine.Find("/Face")->transform());
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.0f);
    ASSERT_NE(camera->GetFollowStage(), nullptr);
    EXPECT_EQ(camera->GetFollowStage()->offsetSpace, FollowSpace::Target);
    NoiseStage* noise = camera->GetNoiseStage();
    ASSERT_NE(noise, nullptr);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 2.0f);
    EXPECT_EQ(noise->seed, 3);
    EXPECT_EQ(noise->profile.positionAmplitude, (Vector3{1, 2, 3}));
    EXPECT_EQ(noise->profile.rotationFrequency, (Vector3{4, 5, 6}));
    // Left out of the file, so it must equal the value in a freshly made profile.
    EXPECT_EQ(noise->profile.positionFrequency, NoiseProfile{}.positionFrequency);

    Transform& main = brain->transform();
    // Face is at (0, 1, 0) and not turned, so the offset gives (0, 1, -4), and looking back at
    // Face means looking along +z. The noise gain of 0 keeps the pose free of shake.
    ExpectNear(main.Position(), {0, 1, -4});
    ExpectNear(main.Forward(), {0, 0, 1});
    EXPECT_FLOAT_EQ(Camera::Main()->FieldOfView(), 30.0f);
    // An unknown type, field or path in the scene file would be expected to show up here as a
    // logged error.
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace blush
