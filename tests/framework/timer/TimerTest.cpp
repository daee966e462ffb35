/*
 * Checks timers that call a function at a fixed interval and are driven by the engine's frames
 * through a hook object. Steps of 1/8 s make it possible to name the exact frame of a firing, so
 * most tests compare lists of frame numbers. Timers are found by id in a list that belongs to the
 * current engine; stopping, removing and destroying the hook act on that list and on the stepping
 * in different ways, which the later tests keep apart.
 */
#include "framework/timer/Timer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Frames of 1/8 s, exact in binary, so that counting down an interval has no rounding.
EngineOptions EighthSeconds() {
    EngineOptions options = test::QuietOptions();
    options.step = 0.125;
    return options;
}

class TimerTest : public ::testing::Test {
protected:
    // Steps frames and returns those (counted from 1) in which `count` ran.
    std::vector<int> FramesFired(int frameCount) {
        std::vector<int> frames;
        for (int frame = 1; frame <= frameCount; ++frame) {
            // Compares the counter before and after the step, so a frame is listed once even if
            // the function ran more than once in it.
            const int before = fired;
            engine.Step();
            if (fired > before)
                frames.push_back(frame);
        }
        return frames;
    }

    Engine engine{EighthSeconds()};
    int fired = 0;
    std::function<void()> count = [this] { ++fired; };
};

// The count of iterations is used up by firings, and the timer ends at the expiry that finds none
// left. With 3 iterations of 0.25 s it fires in frames 2, 4 and 6 and ends in frame 8; with 0 it
// ends in frame 2 without firing.
TEST_F(TimerTest, IterationsCountFiringsAndTheTimerEndsOnePeriodAfterTheLast) {
    struct Case {
        std::int32_t iteration;
        bool triggerImmediately;
        int firedAtCreation;
        std::vector<int> framesFired;
        int endFrame;  // the frame whose step ends the timer; 0: still live after 12 frames
    };
    // Interval 0.25 s: the time left reaches 0 every second frame.
    const Case cases[] = {
        {3, false, 0, {2, 4, 6}, 8},
        {0, false, 0, {}, 2},
        {1, true, 1, {}, 2},                    // fires at creation, then ends at its first expiry
        {0, true, 1, {2, 4, 6, 8, 10, 12}, 0},  // the count went negative: endless
        {-1, false, 0, {2, 4, 6, 8, 10, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "iteration " << c.iteration << ", immediately " << c.triggerImmediately);
        // A new engine for each case starts with no timers, so the id "t" cannot match one left by
        // an earlier case.
        Engine run(EighthSeconds());
        fired = 0;
        const std::shared_ptr<Timer> timer =
            Timer::Create(count, 0.25f, "t", c.iteration, c.triggerImmediately);
        EXPECT_EQ(fired, c.firedAtCreation);
        std::vector<int> frames;
        int endFrame = 0;
        for (int frame = 1; frame <= 12; ++frame) {
            const int before = fired;
            run.Step();
            if (fired > before)
                frames.push_back(frame);
            // Keeps the first frame after which the id is no longer found; later frames must not
            // overwrite it.
            if (endFrame == 0 && !Timer::IsFuncActive("t"))
                endFrame = frame;
        }
        EXPECT_EQ(frames, c.framesFired);
        EXPECT_EQ(endFrame, c.endFrame);
        // An ended timer has given up its hook object, while an endless one still holds it.
        EXPECT_EQ(timer->GetHookObject() == nullptr, c.endFrame != 0);
    }
}

TEST_F(TimerTest, OvershootCarriesOverAndALongFrameFiresOnce) {
    // The cast to a reference throws if the engine runs on another kind of clock, so the test
    // cannot go on with a step it does not control.
    auto& clock = dynamic_cast<SimulatedClock&>(engine.Frames());
    const std::shared_ptr<Timer> timer = Timer::Create(count, 0.25f);
    engine.Step();  // 0.125 left
    clock.SetStep(0.3125);
    engine.Step();  // -0.1875: one firing, though the frame covered more than the period
    EXPECT_EQ(fired, 1);
    // The period is added to the overshoot: -0.1875 + 0.25 = 0.0625 s left.
    EXPECT_FLOAT_EQ(timer->GetInterval(), 0.0625f);
    clock.SetStep(0.125);
    // The carried 0.0625 runs out in the very next frame, then every second frame again.
    EXPECT_EQ(FramesFired(5), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, UnscaledTimersIgnoreTheTimeScale) {
    int scaledFired = 0;
    Timer::Create([&] { ++scaledFired; }, 0.25f, "scaled");
    // The extra true before the id makes this timer count real time.
    Timer::Create(count, 0.25f, true, "unscaled");
    engine.Clock().SetTimeScale(0.0f);
    engine.RunFrames(8);
    EXPECT_EQ(scaledFired, 0);
    // Eight frames of 0.125 s are one real second, which holds four periods of 0.25 s, although
    // game time stands still.
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, RetuningTheIntervals) {
    const std::shared_ptr<Timer> timer = Timer::Create(count, 1.0f);
    timer->SkipIntervalTo(0.125f);
    timer->SetBaseInterval(0.375f);
    EXPECT_FLOAT_EQ(timer->GetBaseInterval(), 0.375f);
    // The skip shortens only the current wait, so the first firing comes in frame 1; from then on
    // the new base of 0.375 s gives one every three frames.
    EXPECT_EQ(FramesFired(7), (std::vector<int>{1, 4, 7}));
}

TEST_F(TimerTest, HookObjectIsNamedAfterTheId) {
    const std::shared_ptr<Timer> timer = Timer::Create(count, 1.0f, "Blink");
    ASSERT_NE(timer->GetHookObject(), nullptr);
    EXPECT_EQ(timer->GetHookObject()->Name(), "Timer Object Blink");
    EXPECT_NE(timer->GetHookObject()->GetComponent<Timer::TimerHook>(), nullptr);
    // Without an id the name is just the prefix, with its trailing space.
    EXPECT_EQ(Timer::Create(count, 1.0f)->GetHookObject()->Name(), "Timer Object ");
}

TEST_F(TimerTest, StopTimerEndsOnlyTheOldestWithTheId) {
    std::vector<std::string> log;
    const auto older = Timer::Create([&] { log.push_back("older"); }, 0.125f, "x");
    const auto newer = Timer::Create([&] { log.push_back("newer"); }, 0.125f, "x");
    Timer::StopTimer("x");
    EXPECT_TRUE(Timer::IsFuncActive("x"));
    EXPECT_EQ(older->GetHookObject(), nullptr);
    engine.RunFrames(2);
    // One entry per frame: the 0.125 s period equals the step, and the stopped timer adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "newer"}));
    Timer::StopTimer("x");
    EXPECT_FALSE(Timer::IsFuncActive("x"));
    Timer::StopTimer("x");  // nothing left: no effect
}

TEST_F(TimerTest, StopAllWithSameIdEndsEarlierTimersBeforeTheImmediateFiring) {
    int earlierFired = 0;
    Timer::Create([&] { ++earlierFired; }, 0.125f, "x");
    Timer::Create([&] { ++earlierFired; }, 0.125f, "x");
    const auto other = Timer::Create([&] { ++earlierFired; }, 0.125f, "y");
    // Starts as true, so the check below also fails if the immediate firing never happens.
    bool earlierActiveAtFiring = true;
    Timer::Create([&] { earlierActiveAtFiring = Timer::IsFuncActive("x"); }, 0.125f, "x", true, 1,
                  true);
    EXPECT_FALSE(earlierActiveAtFiring);
    EXPECT_TRUE(Timer::IsFuncActive("x"));  // the new one
    // This timer has another id and was therefore spared; it must be stopped by hand or it would
    // raise the counter in the frames below.
    other->DestroySelf();
    engine.RunFrames(3);
    EXPECT_EQ(earlierFired, 0);
    // The new timer spent its single iteration at creation, so it ends at its first expiry, in
    // frame 1.
    EXPECT_FALSE(Timer::IsFuncActive("x"));
}

TEST_F(TimerTest, RemovedTimerKeepsSteppingAndADestroyedHookStopsIt) {
    const auto removed = Timer::Create(count, 0.125f, "removed");
    // Takes the timer off the list searched by id, but leaves its hook alive, so it goes on
    // firing.
    Timer::RemoveTimer(*removed);
    EXPECT_FALSE(Timer::IsFuncActive("removed"));
    engine.RunFrames(2);
    EXPECT_EQ(fired, 2);

    int stranded = 0;
    const auto orphan = Timer::Create([&] { ++stranded; }, 0.125f, "orphan");
    // The opposite case: the hook is gone and nothing steps the timer, yet its entry stays in the
    // list.
    Destroy(orphan->GetHookObject());  // as a scene change would
    engine.RunFrames(2);
    EXPECT_EQ(stranded, 0);
    EXPECT_TRUE(Timer::IsFuncActive("orphan"));  // until stopped by id
    Timer::StopAllTimers("orphan");
    EXPECT_FALSE(Timer::IsFuncActive("orphan"));
}

TEST_F(TimerTest, EachEngineStartsWithoutTimers) {
    Timer::Create(count, 1.0f, "first");
    {
        Engine second(EighthSeconds());
        EXPECT_FALSE(Timer::IsFuncActive("first"));
        Timer::Create(count, 1.0f, "second");
        EXPECT_TRUE(Timer::IsFuncActive("second"));
    }
    // Once the inner engine is destroyed, lookups go to the outer one again, whose timers were
    // untouched.
    EXPECT_TRUE(Timer::IsFuncActive("first"));
    EXPECT_FALSE(Timer::IsFuncActive("second"));
}

}  // namespace
}  // namespace blush
