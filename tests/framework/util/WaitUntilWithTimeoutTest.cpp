/*
 * Checks on which frame a coroutine wait ends, either because its predicate holds or because its
 * timeout has passed, and how often it asks the predicate. A host component runs the routine while
 * the test steps frames of fixed length, and the routine writes its result to an Outcome owned by
 * the test.
 */
#include "framework/util/WaitUntilWithTimeout.h"

#include <cstdint>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Host final : public Component {};

struct Outcome {
    // Stays -1 if the routine never gets past its wait, which no row expects.
    std::int64_t endedInFrame = -1;
    bool timedOut = false;
};

Routine WaitWithTimeout(std::function<bool()> predicate, float timeout, Outcome* outcome) {
    // A named local survives the co_await, so that TimedOut can be asked afterwards.
    WaitUntilWithTimeout wait(std::move(predicate), timeout);
    co_await wait;
    outcome->endedInFrame = Engine::Current().Clock().FrameCount();
    outcome->timedOut = wait.TimedOut();
}

EngineOptions EighthSeconds() {
    EngineOptions options = test::QuietOptions();
    // An eighth is exact in binary, so the elapsed time meets a limit of 0.5 exactly.
    options.step = 0.125;
    return options;
}

TEST(WaitUntilWithTimeout, EndsWhenThePredicateHoldsOrOnThePollThatPassesTheTimeout) {
    struct Case {
        const char* name;
        float timeScale;
        float timeout;
        int trueFromPoll;  // the predicate holds from this poll on; 0: never
        std::int64_t endedInFrame;
        bool timedOut;
        int predicateCalls;
    };
    // At half speed a frame adds 0.0625, so the eighth poll stands at 0.5 and still asks, and the
    // ninth passes the limit. With a timeout of 0 the first poll is already past it and never
    // asks.
    const Case cases[] = {
        // Elapsed 0.125, 0.25, 0.375, 0.5 keep waiting; 0.625 passes 0.5 without asking.
        {"never true", 1.0f, 0.5f, 0, 5, true, 4},
        {"true on the second poll", 1.0f, 0.5f, 2, 2, false, 2},
        {"true exactly at the limit", 1.0f, 0.5f, 4, 4, false, 4},
        {"game time at half speed", 0.5f, 0.5f, 0, 9, true, 8},
        {"no time at all", 1.0f, 0.0f, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(EighthSeconds());
        engine.Clock().SetTimeScale(c.timeScale);
        Host* host = GameObject::Create("Host")->AddComponent<Host>();
        int calls = 0;
        Outcome outcome;
        host->StartCoroutine(WaitWithTimeout(
            [&] {
                ++calls;
                // The call is counted first, so polls are numbered from 1 and a row with 2 gives
                // false once, then true.
                return c.trueFromPoll > 0 && calls >= c.trueFromPoll;
            },
            c.timeout, &outcome));
        EXPECT_EQ(calls, 0);  // first polled in the next frame
        // More frames than the slowest row needs, which shows that polling stops once the wait is
        // over.
        engine.RunFrames(20);
        EXPECT_EQ(outcome.endedInFrame, c.endedInFrame);
        EXPECT_EQ(outcome.timedOut, c.timedOut);
        EXPECT_EQ(calls, c.predicateCalls);
    }
}

TEST(WaitUntilWithTimeout, CanBeAwaitedAsATemporary) {
    Engine engine(EighthSeconds());
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    bool done = false;
    bool resumed = false;
    // The lambda captures nothing: parameters are copied into the coroutine frame, whereas
    // captures would stay in the closure object.
    auto routine = [](bool* flag, bool* after) -> Routine {
        // The temporary lives in the coroutine frame until the whole co_await expression is done,
        // so it lasts across the suspended frames.
        co_await WaitUntilWithTimeout([flag] { return *flag; }, 10.0f);
        *after = true;
    };
    host->StartCoroutine(routine(&done, &resumed));
    engine.RunFrames(3);
    EXPECT_FALSE(resumed);
    done = true;
    engine.Step();
    EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace blush
