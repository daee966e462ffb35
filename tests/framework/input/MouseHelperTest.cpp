/*
 * Checks the pointer values that MouseHelper derives from frame to frame and the velocity that
 * InputManager reports. The helper works out a delta when asked, against the position it kept from
 * the frame before, so the order of steps and questions matters: a skipped frame makes the next
 * delta zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/input/InputManager.h"
#include "framework/input/MouseHelper.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Pointer : public ::testing::Test {
protected:
    // The position is set before the step, so questions asked after it see the new position in the
    // new frame.
    void MoveAndStep(float x, float y) {
        engine.InputState().SetPointerPosition({x, y});
        engine.Step();
    }

    Engine engine{test::QuietOptions()};
};

TEST_F(Pointer, DeltaIsComputedOncePerFrameAndZeroAfterFramesWithoutAQuestion) {
    MoveAndStep(100.0f, 100.0f);
    // The first question has no earlier position to compare with, so the answer is zero and not
    // (100, 100).
    EXPECT_EQ(MouseHelper::mouseDelta(), (Vector2{0.0f, 0.0f}));
    MoveAndStep(130.0f, 90.0f);
    EXPECT_EQ(MouseHelper::mouseDelta(), (Vector2{30.0f, -10.0f}));
    EXPECT_EQ(MouseHelper::mouseDelta(), (Vector2{30.0f, -10.0f}));
    EXPECT_EQ(MouseHelper::lastMousePosition(), (Vector2{100.0f, 100.0f}));
    MoveAndStep(200.0f, 90.0f);
    MoveAndStep(300.0f, 90.0f);  // two frames without a question
    // The helper last looked at x = 130, but the gap makes it start afresh instead of reporting a
    // jump of 170.
    EXPECT_EQ(MouseHelper::mouseDelta(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(MouseHelper::mousePosition(), (Vector2{300.0f, 90.0f}));
}

TEST_F(Pointer, DragStartAndOffsetFollowThePress) {
    MoveAndStep(10.0f, 10.0f);
    MouseHelper::mouseDelta();
    engine.InputState().SetPointerPressed(true);
    MoveAndStep(20.0f, 10.0f);
    // The press and the move arrive in the same frame, so the drag starts at the new position.
    EXPECT_EQ(MouseHelper::GetDragStartPoint(0), (Vector2{20.0f, 10.0f}));
    MoveAndStep(50.0f, 30.0f);
    // (50, 30) minus the start at (20, 10).
    EXPECT_EQ(MouseHelper::GetDragOffset(0), (Vector2{30.0f, 20.0f}));
    EXPECT_EQ(MouseHelper::GetDragOffset(1), (Vector2{0.0f, 0.0f}));
    EXPECT_THROW(MouseHelper::GetDragOffset(3), std::out_of_range);
}

TEST_F(Pointer, InputVelocityIsScreenSizesPerSecondClampedToThree) {
    GameObject::Create("Input")->AddComponent<InputManager>();
    const float width = static_cast<float>(engine.ScreenInfo().Width());
    MoveAndStep(0.0f, 0.0f);
    EXPECT_EQ(InputManager::Instance()->InputVelocity(), (Vector2{0.0f, 0.0f}));  // not held
    engine.InputState().SetPointerPressed(true);
    MoveAndStep(0.0f, 0.0f);
    MouseHelper::mouseDelta();  // the helper's first frame: no movement yet
    // One screen width in 0.2 s (12 frames of 1/60 s): 5 screens per second, clamped to 3.
    for (int i = 1; i <= 12; ++i) {
        MoveAndStep(width * static_cast<float>(i) / 12.0f, 0.0f);
        // Asking in each pass matters: a frame without a question would turn the next velocity
        // into zero.
        EXPECT_FLOAT_EQ(InputManager::Instance()->InputVelocity().x, 3.0f);
    }
    // A slow move is not clamped: 1/60 of a screen height per frame is one screen per second.
    const float height = static_cast<float>(engine.ScreenInfo().Height());
    // x stays at width, so only y moves here.
    MoveAndStep(width, height / 60.0f);
    EXPECT_NEAR(InputManager::Instance()->InputVelocity().y, 1.0f, 1e-3f);
    // With the time scale at 0 there is no elapsed time to divide by, and the velocity is zero
    // although the pointer moves.
    engine.Clock().SetTimeScale(0.0f);
    MoveAndStep(0.0f, 0.0f);
    EXPECT_EQ(InputManager::Instance()->InputVelocity(), (Vector2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace blush
