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

TEST_F(BetterWaitForSecondsTest, StoppedRoutinesGiveTheirWaitsBack) {
    std::vector<WaitRecord> records(50);
    std::vector<RoutineHandle> handles;
    for (WaitRecord& record : records) handles.push_back(host->StartCoroutine(WaitOnce(false, 5.0f, &record)));
    for (std::size_t i = 0; i < 25; ++i) handles.push_back(host->StartCoroutine(WaitOnce(true, 5.0f, &records[i])));
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), 0u);
    engine.Step();
    for (const RoutineHandle& handle : handles) host->StopCoroutine(handle);
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsMade(), 50u);
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), 50u);
    EXPECT_EQ(BetterWaitForSeconds::RealtimeWaitsPooled(), BetterWaitForSeconds::RealtimeWaitsMade());

    // A stopped routine's wait is handed out afresh and keeps its new deadline.
    WaitRecord again;
    host->StartCoroutine(WaitOnce(false, 0.25f, &again));
    engine.RunFrames(2);
    EXPECT_EQ(again.resumedInFrame, 3);
    EXPECT_EQ(BetterWaitForSeconds::GameWaitsPooled(), 50u);
}

TEST_F(BetterWaitForSecondsTest, AWaitOnADestroyedObjectGoesBackToo) {
    GameObject* owner = GameObject::Create("Owner");
    Host* doomed = owner->AddComponent<Host>();
    WaitRecord record;
    doomed->StartCoroutine(WaitOnce(true, 2.0f, &record));
    EXPECT_EQ(BetterWaitForSeconds::RealtimeWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE - 1);
    engine.Destroy(owner);
    engine.Step();
    EXPECT_EQ(BetterWaitForSeconds::RealtimeWaitsPooled(), BetterWaitForSeconds::POOL_INITIAL_SIZE);
    EXPECT_EQ(record.resumedInFrame, -1);
}

struct PooledCase {
    int framesPerSecond;
    float seconds;
    float timeScale;
    std::int64_t startFrame;
    std::int64_t gameResumeFrame;  // of a game-time wait; a real-time one ignores the scale
    std::int64_t realResumeFrame;
};

void PrintTo(const PooledCase& c, std::ostream* out) {
    *out << c.framesPerSecond << " fps, " << c.seconds << " s at scale " << c.timeScale << " from frame "
         << c.startFrame;
}

class PooledWaitFrames : public testing::TestWithParam<PooledCase> {};

// Single-precision lengths end in the frame their decimal value reaches, at any frame rate.
TEST_P(PooledWaitFrames, EndInTheFirstFrameAtOrPastTheirEnd) {
    const PooledCase& c = GetParam();
    for (const bool realtime : {false, true}) {
        SCOPED_TRACE(realtime ? "real time" : "game time");
        EngineOptions options = test::QuietOptions();
        options.step = 1.0 / c.framesPerSecond;
        Engine run(options);
        run.Clock().SetTimeScale(c.timeScale);
        Host* owner = GameObject::Create("Host")->AddComponent<Host>();
        run.RunFrames(static_cast<int>(c.startFrame));
        WaitRecord record;
        owner->StartCoroutine(WaitOnce(realtime, c.seconds, &record));
        const std::int64_t expected = realtime ? c.realResumeFrame : c.gameResumeFrame;
        while (record.resumedInFrame < 0 && run.Clock().FrameCount() < expected + 5) run.Step();
        EXPECT_EQ(record.resumedInFrame, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, PooledWaitFrames,
    testing::Values(PooledCase{60, 0.3f, 1.0f, 0, 18, 18}, PooledCase{60, 0.1f, 1.0f, 4, 10, 10},
                    PooledCase{60, 0.5f, 1.0f, 2, 32, 32}, PooledCase{60, 0.6f, 1.0f, 0, 36, 36},
                    PooledCase{60, 1.1f, 1.0f, 9, 75, 75}, PooledCase{60, 0.025f, 1.0f, 0, 2, 2},
                    PooledCase{30, 0.5f, 1.0f, 5, 20, 20}, PooledCase{30, 0.3f, 1.0f, 0, 9, 9},
                    PooledCase{30, 1.0f / 3.0f, 1.0f, 0, 10, 10}, PooledCase{30, 0.1f, 0.5f, 1, 7, 4},
                    PooledCase{120, 0.5f, 1.0f, 0, 60, 60}, PooledCase{120, 0.6f, 0.5f, 3, 147, 75},
                    PooledCase{120, 1.1f, 1.0f, 0, 132, 132}, PooledCase{50, 0.3f, 1.0f, 0, 15, 15},
                    PooledCase{50, 1.0f / 3.0f, 0.5f, 0, 34, 17}, PooledCase{50, 1.1f, 1.0f, 7, 62, 62},
                    PooledCase{60, 100.3f, 1.0f, 0, 6018, 6018}));

TEST(BetterWaitForSecondsLong, AnEnormousRealtimeWaitIsStillWaitingAfterAnHour) {
    EngineOptions options = test::QuietOptions();
    options.step = 10.0;
    Engine engine(options);
    Host* owner = GameObject::Create("Host")->AddComponent<Host>();
    WaitRecord record;
    owner->StartCoroutine(WaitOnce(true, 1e10f, &record));
    engine.RunFrames(360);
    EXPECT_GE(engine.Clock().UnscaledTime(), 3600.0);
    EXPECT_EQ(record.resumedInFrame, -1);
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
