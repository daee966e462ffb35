/*
 * Checks the tween that moves a virtual camera's follow offset. The fixture sets up a main camera
 * and a virtual camera with a follow stage behind a target at x = 2; the tween changes the offset
 * on the stage, and each engine step carries it on to the main camera. The tests look at both ends
 * of that path, at stopping the tween through the stage, and at a camera that has no such stage.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/tween/TweenExtension.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/vcam/VcamTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

class CameraOffsetTween : public ::testing::Test {
protected:
    CameraOffsetTween() : logs(engine) {
        test::MakeMainCamera();
        target = &GameObject::Create("Customer")->transform();
        target->SetPosition({2, 0, 0});
        camera = test::MakeVirtualCamera("Make-up Cam", {0, 0, 0});
        camera->SetFollow(target);
        stage = camera->gameObject().AddComponent<FollowStage>();
        stage->followOffset = {0, 0, -10};
        // One step lets the virtual camera place the main camera before a test starts a tween.
        engine.Step();
    }

    Transform& Main() const { return Camera::Main()->transform(); }

    Engine engine{test::QuietOptions()};
    test::LogCapture logs;
    Transform* target = nullptr;
    VirtualCamera* camera = nullptr;
    FollowStage* stage = nullptr;
};

TEST_F(CameraOffsetTween, TweensTheFollowOffsetToTheEndValueWithTheDefaultEase) {
    Tween tween = TweenExtension::DOCameraOffSet(*camera, {0, 4, -6}, 1.0f);
    engine.RunFrames(30);
    // Out-quad halfway: three quarters of the way.
    ExpectNear(stage->followOffset, {0, 3, -7}, 1e-4f);
    // The target's position plus the offset: (2, 0, 0) + (0, 3, -7).
    ExpectNear(Main().Position(), Vector3{2, 3, -7}, 1e-4f);
    engine.RunFrames(30);
    // Compared exactly, since the tween must finish on the end value itself and not merely close
    // to it.
    EXPECT_TRUE(stage->followOffset.ExactlyEquals({0, 4, -6}));
    ExpectNear(Main().Position(), {2, 4, -6});
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(CameraOffsetTween, TheTweenTargetsTheFollowStage) {
    TweenExtension::DOCameraOffSet(*camera, {0, 4, -6}, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(15);
    // The stage, not the camera, is the key for Kill, which returns how many tweens it stopped.
    // After 15 of 60 frames a linear tween is a quarter of the way, from -10 to -9 in z.
    EXPECT_EQ(TweenManager::Current().Kill(*stage), 1);
    const Vector3 stopped = stage->followOffset;
    ExpectNear(stopped, {0, 1, -9}, 1e-4f);
    engine.RunFrames(10);
    EXPECT_TRUE(stage->followOffset.ExactlyEquals(stopped));
}

TEST_F(CameraOffsetTween, ACameraWithoutAFollowStageIsRefused) {
    VirtualCamera* bare = test::MakeVirtualCamera("Bare Cam", {0, 0, 0});
    Tween tween = TweenExtension::DOCameraOffSet(*bare, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    tween.SetEase(Ease::InQuad).SetLoops(2);  // settings on the inert tween do nothing
    engine.RunFrames(5);
    EXPECT_TRUE(logs.Contains(LogType::Error, "no FollowStage"));
    EXPECT_EQ(logs.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
