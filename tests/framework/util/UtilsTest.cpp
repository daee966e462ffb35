/*
 * Checks the static helpers of Utils: modulo, range remapping and nearest point on a segment, then
 * the camera shake and the coroutine wait on an event. The math tests are tables of inputs with
 * hand-worked results. The shake and wait tests build an Engine, add components and step it by
 * hand, so that each assertion falls on a known frame. In the shake tests the first step comes
 * before ShakeCamera, because Utils picks its camera there; what they observe afterwards is the
 * gain of a NoiseStage.
 */
#include "framework/util/Utils.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/vcam/VcamTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// --- Math.

TEST(UtilsMath, ModHasTheSignOfTheDivisor) {
    struct Case {
        float val, mod, expected;
    };
    // The result lies between zero and the divisor, unlike std::fmod, which keeps the sign of the
    // dividend and gives -1 for -1 and 3. For 5 and -3 the quotient floors to -2, so 5 - (-2 * -3)
    // = -1.
    const Case cases[] = {{-1, 3, 2}, {4, 3, 1},   {-4, 3, 2},
                          {3, 3, 0},  {5, -3, -1}, {-0.5f, 2, 1.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Utils::Mod(c.val, c.mod), c.expected) << c.val << " mod " << c.mod;
    }
}

TEST(UtilsMath, RemapIsLinearAndUnclamped) {
    struct Case {
        float value, from1, to1, from2, to2, expected;
    };
    // 15 in 0..10 lies one and a half ranges in and so gives 150, not a clamped 100. A reversed
    // target range works too: 1 is a quarter of 0..4, and a quarter of the way from 10 down to 0
    // is 7.5.
    const Case cases[] = {
        {5, 0, 10, 0, 100, 50}, {15, 0, 10, 0, 100, 150}, {-5, 0, 10, 0, 100, -50},
        {1, 0, 4, 10, 0, 7.5f}, {30, 20, 40, -1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Utils::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected)
            << c.value;
    }
}

TEST(UtilsMath, ThePointOfASegmentNearestToAPointStaysOnTheSegment) {
    struct Case {
        const char* name;
        Vector3 start, end, point, nearest;
        float distance;
    };
    // A projection that falls off the segment is held at the nearer end: from (-4, 3, 0) to the
    // start is a 3-4-5 triangle, hence 5. The last row has zero length, so a division by its
    // squared length would yield NaN; the shared end point is expected instead.
    const Case cases[] = {
        {"beside", {0, 0, 0}, {10, 0, 0}, {5, 3, 0}, {5, 0, 0}, 3},
        {"before the start", {0, 0, 0}, {10, 0, 0}, {-4, 3, 0}, {0, 0, 0}, 5},
        {"beyond the end", {0, 0, 0}, {10, 0, 0}, {13, 0, 4}, {10, 0, 0}, 5},
        {"on it", {1, 1, 1}, {1, 5, 1}, {1, 2, 1}, {1, 2, 1}, 0},
        {"a point segment", {1, 1, 1}, {1, 1, 1}, {1, 1, 4}, {1, 1, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Utils::NearestPositionOfOnFiniteLine(c.start, c.end, c.point), c.nearest);
        EXPECT_NEAR(Utils::DistanceOfOnFiniteLine(c.start, c.end, c.point), c.distance, 1e-5f);
    }
}

// --- Camera shake.

// Frames of 1/64 s, exact in binary, so that counting a shake down has no rounding.
EngineOptions Sixty4thSeconds() {
    EngineOptions options = test::QuietOptions();
    // Half a second is then exactly 32 steps, which the fade test splits into two runs of 16.
    options.step = 1.0 / 64.0;
    return options;
}

// Sets the scene up without stepping the engine, so each test decides when Utils runs its first
// frame and what exists by then.
class UtilsShake : public ::testing::Test {
protected:
    UtilsShake() : logs(engine) {
        test::MakeMainCamera();
        VirtualCamera* live = test::MakeVirtualCamera("Start Cam", {0, 0, 0});
        noise = live->gameObject().AddComponent<NoiseStage>();
        // Starting from zero means that any gain seen later was written by a shake or by the test
        // itself.
        noise->amplitudeGain = 0.0f;
        GameObject::Create("Utils")->AddComponent<Utils>();
    }

    // Members are initialised in this order, and logs takes the engine, so the engine has to be
    // declared first. It is then also destroyed last.
    Engine engine{Sixty4thSeconds()};
    test::LogCapture logs;
    NoiseStage* noise = nullptr;
};

TEST_F(UtilsShake, ShakeCameraFadesLinearlyToZero) {
    engine.Step();  // Utils takes the camera
    Utils::Instance()->ShakeCamera(8.0f, 0.5f);
    // The full amplitude is in place as soon as the call returns, before another frame runs.
    EXPECT_EQ(noise->amplitudeGain, 8.0f);
    engine.RunFrames(16);  // 0.25 s
    // Half of the duration has passed, so half of the amplitude is left: 8 * (1 - 0.25 / 0.5) = 4.
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 4.0f);
    engine.RunFrames(16);  // 0.5 s
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    // A shake that went on writing its final zero would overwrite this planted value within the
    // next frames.
    noise->amplitudeGain = 2.0f;
    engine.RunFrames(5);  // the shake is over: nothing writes any more
    EXPECT_EQ(noise->amplitudeGain, 2.0f);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(UtilsShake, ShakeCameraActsOnTheCameraLiveAtStart) {
    engine.Step();
    VirtualCamera* later = test::MakeVirtualCamera("Later Cam", {1, 0, 0});
    NoiseStage* laterNoise = later->gameObject().AddComponent<NoiseStage>();
    laterNoise->amplitudeGain = 0.0f;
    // This step gives Utils a chance to switch to the later camera, which it must not take.
    engine.Step();
    Utils::Instance()->ShakeCamera(3.0f, 1.0f);
    EXPECT_EQ(noise->amplitudeGain, 3.0f);
    EXPECT_EQ(laterNoise->amplitudeGain, 0.0f);
}

TEST(UtilsShakeMissing, AMissingCameraOrNoiseStageIsLoggedAndSkipped) {
    struct Case {
        const char* name;
        bool mainCamera;
        bool virtualCamera;
        const char* error;
    };
    // Each row gets one step further than the one before, so a different missing piece is
    // reported. The error is a fragment to be found in the log, not the whole line.
    const Case cases[] = {
        {"no main camera", false, false, "no main camera"},
        {"no live virtual camera", true, false, "no virtual camera is live"},
        {"no noise stage", true, true, "has no NoiseStage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(test::QuietOptions());
        test::LogCapture logs(engine);
        if (c.mainCamera)
            test::MakeMainCamera();
        if (c.virtualCamera)
            test::MakeVirtualCamera("Cam", {0, 0, 0});
        GameObject::Create("Utils")->AddComponent<Utils>();
        engine.Step();
        Utils::Instance()->ShakeCamera(8.0f, 0.5f);
        // Frames after the call matter as well: a shake left running without a noise stage would
        // fail here, not in ShakeCamera.
        engine.RunFrames(40);
        EXPECT_TRUE(logs.Contains(LogType::Error, c.error));
        EXPECT_EQ(logs.Count(LogType::Exception), 0);
    }
}

// --- Waiting for an event.

// Runs the routines of a test.
class RoutineOwner : public Component {};

// Counts how often the routine passed the wait.
Routine CountAfterEvent(EngineEvent<Transform*>& event, int& passed) {
    // The coroutine frame holds the event and the counter by reference, so the caller has to keep
    // both alive until the routine ends or is released.
    co_await Utils::WaitUntilEvent(event);
    ++passed;
}

TEST(UtilsWait, WaitUntilEventEndsAfterTheEventAndStopsListening) {
    EngineEvent<Transform*> collected;  // outlives the routines that wait on it
    Engine engine(test::QuietOptions());
    GameObject* holder = GameObject::Create("Holder");
    auto* owner = holder->AddComponent<RoutineOwner>();
    int passed = 0;
    owner->StartCoroutine(CountAfterEvent(collected, passed));
    engine.RunFrames(3);
    EXPECT_EQ(passed, 0);
    // While it waits, the routine holds exactly one listener, however many frames go by.
    EXPECT_EQ(collected.RuntimeListenerCount(), 1);
    collected.Invoke(&holder->transform());
    engine.Step();
    // The count is read after a further step, so the wait may end on that frame's poll and need
    // not resume inside Invoke.
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(collected.RuntimeListenerCount(), 0);
    collected.Invoke(&holder->transform());
    engine.RunFrames(3);
    // The second Invoke finds no listener left, so the routine cannot pass the wait twice.
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(collected.RuntimeListenerCount(), 0);
}

TEST(UtilsWait, AStoppedWaitStopsListeningToo) {
    EngineEvent<Transform*> collected;  // outlives the routines that wait on it
    Engine engine(test::QuietOptions());
    GameObject* holder = GameObject::Create("Holder");
    auto* owner = holder->AddComponent<RoutineOwner>();
    int passed = 0;
    owner->StartCoroutine(CountAfterEvent(collected, passed));
    engine.Step();
    holder->SetActive(false);   // stops the owner's routines
    collected.Invoke(nullptr);  // the stopped wait still listens until its frame is released
    engine.Step();
    // The step after the deactivation has released the stopped routine, and its listener went with
    // it.
    EXPECT_EQ(collected.RuntimeListenerCount(), 0);
    collected.Invoke(nullptr);
    engine.RunFrames(2);
    // Neither the Invoke before the release nor the one after it may resume a stopped routine.
    EXPECT_EQ(passed, 0);
}

}  // namespace
}  // namespace blush
