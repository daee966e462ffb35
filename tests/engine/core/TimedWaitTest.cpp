// Timed waits end in their own frame at any frame rate: the fixed-step clock counts n steps
// rounded once, deadlines are reached within a microsecond, and durations saturate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

TEST(SimulatedClock, TheTimeAfterNFramesIsNStepsRoundedOnce) {
    struct Case {
        double step;
        std::int64_t frames;
        std::int64_t nanos;
    };
    for (const Case& c : {Case{1.0 / 30.0, 15, 500'000'000}, Case{1.0 / 30.0, 10, 333'333'333},
                          Case{1.0 / 60.0, 216'000, 3'600'000'000'000}, Case{1.0 / 120.0, 60, 500'000'000},
                          Case{1.0 / 50.0, 3, 60'000'000}, Case{0.1, 1'000'000, 100'000'000'000'000}}) {
        SimulatedClock clock(c.step);
        std::int64_t total = 0;
        for (std::int64_t i = 0; i < c.frames; ++i) total += clock.NextDeltaNs();
        EXPECT_EQ(total, c.nanos) << c.step << " s x " << c.frames;
    }
}

TEST(SimulatedClock, ANewStepKeepsTheTimeCountedSoFar) {
    SimulatedClock clock(1.0 / 3.0);
    std::int64_t total = clock.NextDeltaNs() + clock.NextDeltaNs();
    clock.SetStep(0.25);
    total += clock.NextDeltaNs() + clock.NextDeltaNs();
    EXPECT_EQ(total, 666'666'667 + 500'000'000);
}

TEST(Time, DurationsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Time::ToNanos(1e12), Time::kLongestNanos);
    EXPECT_EQ(Time::ToNanos(std::numeric_limits<double>::infinity()), Time::kLongestNanos);
    EXPECT_EQ(Time::ToNanos(-1e300), -Time::kLongestNanos);
    EXPECT_EQ(Time::ToNanos(std::nan("")), 0);
    EXPECT_EQ(Time::ToNanos(0.5), 500'000'000);
    EXPECT_EQ(Time::Later(INT64_MAX - 5, 10), INT64_MAX);
    EXPECT_EQ(Time::Later(INT64_MIN + 5, -10), INT64_MIN);
    EXPECT_EQ(Time::FromFloat(0.3f), 0.3);
    EXPECT_EQ(Time::FromFloat(0.025f), 0.025);
}

class Host final : public Component {};

Routine WaitThenRecord(bool realtime, double seconds, std::int64_t* resumed) {
    if (realtime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    *resumed = Engine::Current().Clock().FrameCount();
}

struct FrameCase {
    int framesPerSecond;
    double seconds;
    std::int64_t startFrame;
    std::int64_t resumeFrame;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.framesPerSecond << " fps, " << c.seconds << " s from frame " << c.startFrame;
}

class EngineDelays : public testing::TestWithParam<FrameCase> {};

// A wait created in frame N (between its steps) resumes in the first frame whose time is at or
// past its end: on game time, on real time, and on real time while the game runs at half speed.
TEST_P(EngineDelays, ResumeInTheFirstFrameAtOrPastTheirEnd) {
    const FrameCase& c = GetParam();
    for (const bool realtime : {false, true}) {
        for (const float scale : {1.0f, 0.5f}) {
            if (!realtime && scale != 1.0f) continue;
            SCOPED_TRACE(testing::Message() << (realtime ? "real time, scale " : "game time, scale ") << scale);
            EngineOptions options = test::QuietOptions();
            options.step = 1.0 / c.framesPerSecond;
            Engine engine(options);
            engine.Clock().SetTimeScale(scale);
            Host* host = GameObject::Create("Host")->AddComponent<Host>();
            engine.RunFrames(static_cast<int>(c.startFrame));
            std::int64_t resumed = -1;
            host->StartCoroutine(WaitThenRecord(realtime, c.seconds, &resumed));
            while (resumed < 0 && engine.Clock().FrameCount() < c.resumeFrame + 5) engine.Step();
            EXPECT_EQ(resumed, c.resumeFrame);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, EngineDelays,
    testing::Values(FrameCase{30, 0.5, 7, 22}, FrameCase{30, 1.0 / 3.0, 0, 10}, FrameCase{30, 0.1, 3, 6},
                    FrameCase{30, 0.3, 0, 9}, FrameCase{30, 0.6, 11, 29}, FrameCase{30, 1.1, 2, 35},
                    FrameCase{60, 0.5, 7, 37}, FrameCase{60, 0.3, 0, 18}, FrameCase{60, 1.0 / 3.0, 5, 25},
                    FrameCase{60, 0.1, 1, 7}, FrameCase{60, 1.1, 0, 66}, FrameCase{120, 0.5, 4, 64},
                    FrameCase{120, 1.0 / 3.0, 0, 40}, FrameCase{120, 0.6, 9, 81}, FrameCase{50, 0.1, 0, 5},
                    FrameCase{50, 0.3, 13, 28}, FrameCase{50, 1.0 / 3.0, 0, 17}, FrameCase{50, 1.1, 1, 56}));

TEST(EngineDelays, AnEnormousWaitIsStillWaitingAfterAnHour) {
    EngineOptions options = test::QuietOptions();
    options.step = 10.0;  // real time moves 10 s a frame, game time 1/3 s
    Engine engine(options);
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::int64_t realResumed = -1, gameResumed = -1;
    host->StartCoroutine(WaitThenRecord(true, 1e12, &realResumed));
    host->StartCoroutine(WaitThenRecord(false, 1e10, &gameResumed));
    engine.RunFrames(360);
    EXPECT_GE(engine.Clock().UnscaledTime(), 3600.0);
    EXPECT_EQ(realResumed, -1);
    EXPECT_EQ(gameResumed, -1);
}

}  // namespace
}  // namespace blush
