/*
 * Checks how CameraShake drives the gains of a NoiseStage through a shake: set by Shake(), counted
 * down once per engine step, then reset with one OnComplete call. Shake() takes the first step
 * itself, so a shake of n steps uses up its time after n - 1 further frames and ends in the frame
 * after that. The tests count frames by this rule. They also cover a restart, a duration of zero,
 * a shake started from OnComplete, and an object with no noise stage.
 */
#include "framework/camera/CameraShake.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Frames of 1/64 s, exact in binary, so that counting a shake down has no rounding.
EngineOptions Sixty4thSeconds() {
    EngineOptions options = test::QuietOptions();
    options.step = 1.0 / 64.0;
    return options;
}

class CameraShakes : public ::testing::Test {
protected:
    // The noise stage goes on before CameraShake, which looks for it while being added and logs an
    // error if there is none. The gains start at 5 and 2 so that the reset of the amplitude to 0
    // can be seen.
    CameraShakes() : logs(engine) {
        GameObject* object = GameObject::Create("Shaky Cam");
        object->AddComponent<VirtualCamera>();
        noise = object->AddComponent<NoiseStage>();
        noise->amplitudeGain = 5.0f;
        noise->frequencyGain = 2.0f;
        shake = object->AddComponent<CameraShake>();
        shake->OnComplete = [this] { ++completed; };
        engine.Step();
    }

    Engine engine{Sixty4thSeconds()};
    test::LogCapture logs;
    NoiseStage* noise = nullptr;
    CameraShake* shake = nullptr;
    int completed = 0;
};

TEST_F(CameraShakes, TheShakeStartsStillAtAmplitudeZero) {
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

// Expected amplitudes for a shake of 8 over 0.5 s, which is 32 steps. Smooth scales by the share
// of time left: 8 * 31/32 = 7.75, 8 * 16/32 = 4, 8 * 1/32 = 0.25. Hard holds 8 up to the last
// step.
struct ShakeCase {
    const char* name;
    bool isSmooth;
    float afterFirstStep;  // the call's own step counts 1/64 s down
    float halfway;         // 0.25 s in
    float lastStep;        // 31/64 s in
};

class ShakeStyles : public CameraShakes, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeStyles, TheAmplitudeFadesOrHoldsAndEndsAtZeroWithFrequencyOne) {
    const ShakeCase& c = GetParam();
    shake->Shake(8.0f, 3.0f, 0.5f, c.isSmooth);
    EXPECT_EQ(noise->frequencyGain, 3.0f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, c.afterFirstStep);
    EXPECT_TRUE(shake->IsShaking());
    // With the step taken inside the call, 15 frames make 16 of the 32 steps.
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, c.halfway);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, c.lastStep);
    engine.Step();  // 0.5 s: the time is over
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    // The amplitude reaches zero one step before the end, so the frequency is not yet reset and
    // OnComplete has not run.
    EXPECT_EQ(noise->frequencyGain, 3.0f);
    EXPECT_EQ(completed, 0);
    engine.Step();  // the next step ends the shake
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_EQ(noise->frequencyGain, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(shake->IsShaking());
    engine.RunFrames(10);
    EXPECT_EQ(completed, 1);
}

// The lambda names the tests after ShakeCase::name, so a failure shows the style and not an index.
INSTANTIATE_TEST_SUITE_P(Styles, ShakeStyles,
                         ::testing::Values(ShakeCase{"Smooth", true, 7.75f, 4.0f, 0.25f},
                                           ShakeCase{"Hard", false, 8.0f, 8.0f, 8.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraShakes, ASecondShakeRestartsAndOnlyTheLastOneCompletes) {
    shake->Shake(8.0f, 0.5f, true);
    // The call's own step and these 10 frames make 11 of 32 steps, so the first shake is still
    // running when the second replaces it.
    engine.RunFrames(10);
    shake->Shake(2.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.0f * 63.0f / 64.0f);
    engine.RunFrames(31);  // 32/64 s into the second shake, past the end of the first
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);
    // The first shake's time has passed by now, so a count of zero shows that it was dropped
    // without completing.
    EXPECT_EQ(completed, 0);
    engine.RunFrames(32);  // 1 s: the time is over, the shake ends in the next step
    EXPECT_EQ(completed, 0);
    engine.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    engine.RunFrames(64);
    EXPECT_EQ(completed, 1);
}

TEST_F(CameraShakes, AShakeOfDurationZeroEndsWithinTheCall) {
    shake->Shake(6.0f, 4.0f, 0.0f, true);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_EQ(noise->frequencyGain, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(shake->IsShaking());
}

TEST_F(CameraShakes, AShakeStartedFromOnCompleteRunsInFull) {
    int chained = 0;
    shake->OnComplete = [this, &chained] {
        // The counter lets just the first completion start a new shake; without it, each ending
        // would start another.
        if (chained++ == 0)
            shake->Shake(3.0f, 0.25f, false);
    };
    // With a duration of zero this call runs OnComplete before it returns, so the chained shake is
    // already active on the next line.
    shake->Shake(1.0f, 0.0f, true);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_EQ(noise->amplitudeGain, 3.0f);
    // 0.25 s is 16 steps. The chained call took one, 15 frames use up the rest, the 16th ends the
    // shake, and one frame is to spare.
    engine.RunFrames(17);
    EXPECT_EQ(chained, 2);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST(CameraShakeWithoutNoise, IsLoggedOnceAndStillRunsItsTime) {
    Engine engine(Sixty4thSeconds());
    test::LogCapture logs(engine);
    GameObject* object = GameObject::Create("Plain");
    object->AddComponent<VirtualCamera>();  // no noise stage
    auto* shake = object->AddComponent<CameraShake>();
    int completed = 0;
    shake->OnComplete = [&completed] { ++completed; };
    EXPECT_TRUE(logs.Contains(LogType::Error, "no VirtualCamera with a NoiseStage"));
    shake->Shake(8.0f, 2.0f, 0.25f, true);
    engine.RunFrames(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_EQ(logs.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
