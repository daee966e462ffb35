/*
 * Checks the pooled waits that coroutines await, in game time and in real time: the frame in which
 * they resume, and when a wait object goes back to its stack. Most of the work passes through
 * WaitOnce, which asks for a wait, notes its address, suspends on it and notes the frame number
 * once resumed. Stepping the engine is what moves the clock and wakes the routine. The pool
 * counters name no engine and answer for the current one, so an Engine has to exist before a wait
 * is requested.
 */
#include "framework/util/BetterWaitForSeconds.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Host final : public Component {};

// What one waiting routine saw.
struct WaitRecord {
    const void* wait = nullptr;
    std::int64_t resumedInFrame = -1;
};

// The routine writes through the record after it resumes, so the record must outlive it. The
// address is stored before the co_await, which leaves it readable even when the routine is stopped
// while waiting.
Routine WaitOnce(bool realtime, float seconds, WaitRecord* record) {
    if (realtime) {
        BetterWaitForSeconds::WaitForSecondsRealtime& wait = BetterWaitForSeconds::WaitRealtime(seconds);
        record->wait = &wait;
        co_await wait;
    } else {
        BetterWaitForSeconds::WaitForSeconds& wait = BetterWaitForSeconds::Wait(seconds);
        record->wait = &wait;
        co_await wait;
    }
    record->resumedInFrame = Engine::Current().Clock().FrameCount();
}

class BetterWaitForSecondsTest : public ::testing::Test {
protected:
    static EngineOptions Options() {
        EngineOptions options = test::QuietOptions();
        // 0.125 is exact in binary, so four steps add up to exactly 0.5 and a deadline can't slip
        // by a frame through rounding.
        options.step = 0.125;
        return options;
    }

    // Declared before the host, because members are built in order and GameObject::Create needs a
    // current engine.
    Engine engine{Options()};
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(BetterWaitForSecondsTest, DeadlinesFollowGameOrRealTime) {
    struct Case {
        bool realtime;
        float timeScale;
        float seconds;
        std::int64_t resumedInFrame;  // 0: at once, when awaited; -1: not within 20 frames
    };
    // At scale 0.5 a frame adds 0.0625 s of game time, so 0.5 s takes 8 frames, while the
    // real-time wait still takes 4. At scale 0 game time stands still and the game wait doesn't
    // end.
    const Case cases[] = {
        {false, 1.0f, 0.5f, 4}, {true, 1.0f, 0.5f, 4},  {false, 0.5f, 0.5f, 8}, {true, 0.5f, 0.5f, 4},
        {false, 0.0f, 0.5f, -1}, {true, 0.0f, 0.5f, 4}, {false, 1.0f, 0.0f, 0}, {true, 1.0f, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.realtime ? "real" : "game") << " scale " << c.timeScale << " "
                                        << c.seconds << " s");
        // A new engine per case starts the frame count at 0 and is the current one until the
        // iteration ends.
        Engine run(Options());
        run.Clock().SetTimeScale(c.timeScale);
        Host* owner = GameObject::Create("Host")->AddComponent<Host>();
        WaitRecord record;
        owner->StartCoroutine(WaitOnce(c.realtime, c.seconds, &record));
        if (c.resumedInFrame == 0) {
            EXPECT_EQ(record.resumedInFrame, 0);
        }
        for (int frame = 1; frame <= 20 && record.resumedInFrame < 0; ++frame) run.Step();
        EXPECT_EQ(record.resumedInFrame, c.resumedInFrame);
    }
}

TEST_F(BetterWaitForSecondsTest, AFinishedWaitIsHandedOutAgain) {
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE);
    WaitRecord first;
    host->StartCoroutine(WaitOnce(false, 0.25f, &first));
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE - 1);
    EXPECT_EQ(BetterWaitForSeconds::RealtimeWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE);
    engine.RunFrames(2);
    EXPECT_EQ(first.resumedInFrame, 2);
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE);

    WaitRecord second;
    host->StartCoroutine(WaitOnce(false, 0.25f, &second));
    EXPECT_EQ(second.wait, first.wait);
    WaitRecord realtime;
    host->StartCoroutine(WaitOnce(true, 0.25f, &realtime));
    EXPECT_NE(realtime.wait, first.wait);
}

TEST_F(BetterWaitForSecondsTest, WaitsAreMadeOnlyWhenTheStackIsEmptyAndThenReused) {
    // The vector keeps its size, since the running routines hold pointers into it. Round one
    // empties the initial stack and makes the rest, 8 in total; later rounds make none.
    std::vector<WaitRecord> records(8);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (WaitRecord& record : records) {
            record = {};
            host->StartCoroutine(WaitOnce(false, 0.125f, &record));
        }
        EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), 0u);
        engine.Step();
        for (const WaitRecord& record : records) EXPECT_EQ(record.resumedInFrame, round + 1);
        EXPECT_EQ(BetterWaitForSeconds::GameWaitsMade(), 8u);
        EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), 8u);
    }
    EXPECT_EQ(BetterWaitForSeconds::RealtimeWaitsMade(), BetterWaitForSeconds::POOL_INITIAL_SIZE);
}

TEST_F(BetterWaitForSecondsTest, AWaitWhoseRoutineWasStoppedIsNotHandedOutAgain) {
    WaitRecord stopped;
    const RoutineHandle handle = host->StartCoroutine(WaitOnce(false, 0.25f, &stopped));
    host->StopCoroutine(handle);
    // Four frames are twice the 0.25 s wait, so a wait that was going to return would be back by
    // now.
    engine.RunFrames(4);
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE - 1);
    // One wait is already missing, so this many requests empty the stack and then have two more
    // made.
    for (std::size_t i = 0; i < BetterWaitForSeconds::POOL_INITIAL_SIZE + 1; ++i) {
        EXPECT_NE(&BetterWaitForSeconds::Wait(1.0f), stopped.wait);
    }
}

TEST(BetterWaitForSecondsEngines, EachEngineHasItsOwnStacks) {
    Engine first(test::QuietOptions());
    const void* fromFirst = &BetterWaitForSeconds::Wait(1.0f);
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE - 1);
    {
        Engine second(test::QuietOptions());
        EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE);
        EXPECT_NE(&BetterWaitForSeconds::Wait(1.0f), fromFirst);
    }
    // With the second engine gone the first is current again, its count untouched.
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE - 1);
}

}  // namespace
}  // namespace blush
