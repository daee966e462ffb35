/*
 * Checks when coroutines resume, what ends them and who is told. A routine runs inside
 * StartCoroutine up to its first suspension and is then resumed by engine steps, and the routines
 * below note frame numbers or names in a shared vector. Each belongs to the component that started
 * it, so deactivating or destroying that object ends it. Waiting on another routine lasts until
 * that routine finishes or is stopped.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Host : public Component {};

class Routines : public ::testing::Test {
protected:
    Routines() { host = GameObject::Create("Host")->AddComponent<Host>(); }

    std::vector<std::string> steps;  // before the engine: routines may still hold it
    Engine engine{test::QuietOptions()};
    Host* host = nullptr;
};

// Writes its results through references, so the caller's variables must outlive the wait. Until it
// resumes they keep their initial zero, which the tests read as "not yet".
Routine WaitThenMark(double seconds, bool realTime, std::int64_t& resumedFrame, double& resumedAt) {
    if (realTime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    resumedFrame = Engine::Current().Clock().FrameCount();
    resumedAt = realTime ? Engine::Current().Clock().UnscaledTime() : Engine::Current().Clock().GameTime();
}

TEST_F(Routines, DelayResumesOnFirstFrameAtOrAfterIt) {
    engine.Step();  // time = 1/60
    std::int64_t frame = 0;
    double at = 0.0;
    host->StartCoroutine(WaitThenMark(0.5, false, frame, at));
    // The wait began at 1/60 s and is due at 31/60 s. These frames reach 30/60 s, one frame short.
    engine.RunFrames(29);
    EXPECT_EQ(frame, 0);
    engine.Step();
    EXPECT_EQ(frame, 31);  // started at frame 1; 30 frames of 1/60 s later
    EXPECT_GE(at, 0.5 + 1.0 / 60.0 - 1e-9);
}

TEST_F(Routines, RealTimeDelayIgnoresTimeScale) {
    engine.Clock().SetTimeScale(0.5f);
    std::int64_t gameFrame = 0, realFrame = 0;
    double gameAt = 0.0, realAt = 0.0;
    host->StartCoroutine(WaitThenMark(0.5, false, gameFrame, gameAt));
    host->StartCoroutine(WaitThenMark(0.5, true, realFrame, realAt));
    // At half scale a frame adds 1/120 s of game time, so 0.5 s takes 60 frames, against 30 in
    // real time.
    engine.RunFrames(61);
    EXPECT_EQ(realFrame, 30);
    EXPECT_EQ(gameFrame, 60);
}

Routine Sequence(std::vector<std::string>& steps) {
    steps.push_back("start");
    co_await NextFrame{};
    steps.push_back("frame " + std::to_string(Engine::Current().Clock().FrameCount()));
    int polls = 0;
    // Resumed in frame 1, the condition is first polled in frame 2 and turns true at the third
    // poll, in frame 4.
    co_await WaitUntil{[&] { return ++polls == 3; }};
    steps.push_back("until " + std::to_string(Engine::Current().Clock().FrameCount()));
    bool flag = true;
    // exchange returns the old value: true in frame 5, which keeps waiting, and false in frame 6,
    // which ends it.
    co_await WaitWhile{[&] { return std::exchange(flag, false); }};
    steps.push_back("while " + std::to_string(Engine::Current().Clock().FrameCount()));
}

TEST_F(Routines, StartRunsToFirstSuspensionAndConditionsPollFromNextFrame) {
    host->StartCoroutine(Sequence(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    engine.RunFrames(8);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "frame 1", "until 4", "while 6"}));
}

class CountDown : public PolledWait {
public:
    explicit CountDown(int polls) : _polls(polls) {}
    // Counts the ending poll too: CountDown(2) gives 1 and waits, then 0 and stops. In Parent,
    // polled from frame 3, that means frame 4.
    bool KeepWaiting() override { return --_polls > 0; }

private:
    int _polls;
};

Routine Child(std::vector<std::string>& steps, int frames) {
    // With zero frames the body never suspends, and the parent goes on in the same call.
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    steps.push_back("child done " + std::to_string(Engine::Current().Clock().FrameCount()));
}

Routine Parent(std::vector<std::string>& steps) {
    co_await Child(steps, 2);
    steps.push_back("parent after child " + std::to_string(Engine::Current().Clock().FrameCount()));
    co_await Child(steps, 0);  // finishes at once: no suspension
    steps.push_back("parent after instant child");
    CountDown wait(2);
    co_await Poll{wait};
    steps.push_back("parent after poll " + std::to_string(Engine::Current().Clock().FrameCount()));
}

TEST_F(Routines, AwaitedRoutinesResumeTheirParentWhenTheyEnd) {
    host->StartCoroutine(Parent(steps));
    engine.RunFrames(6);
    // The parent resumes in the very frame its child ends, so both lines carry frame 2.
    EXPECT_EQ(steps, (std::vector<std::string>{"child done 2", "parent after child 2", "child done 2",
                                                "parent after instant child", "parent after poll 4"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

Routine Forever(std::vector<std::string>& steps, const char* name) {
    for (;;) {
        co_await NextFrame{};
        steps.push_back(name);
    }
}

// Waits on a routine that was started separately, through its handle.
Routine AwaitHandle(std::vector<std::string>& steps, RoutineHandle handle) {
    co_await handle;
    steps.push_back("waiter resumed " + std::to_string(Engine::Current().Clock().FrameCount()));
}

TEST_F(Routines, StoppedRoutineReleasesItsWaiter) {
    RoutineHandle loop = host->StartCoroutine(Forever(steps, "loop"));
    host->StartCoroutine(AwaitHandle(steps, loop));
    engine.RunFrames(2);
    // The loop has no end of its own, so this stop is what frees the waiter, which resumes in the
    // next step, frame 3.
    host->StopCoroutine(loop);
    EXPECT_FALSE(loop.IsRunning());
    engine.RunFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"loop", "loop", "waiter resumed 3"}));
}

TEST_F(Routines, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    GameObject* other = GameObject::Create("Other");
    Host* second = other->AddComponent<Host>();
    host->StartCoroutine(Forever(steps, "first"));
    second->StartCoroutine(Forever(steps, "second"));
    engine.Step();
    // Deactivating ends the routines for good, and so does the Destroy below: in the two further
    // frames neither name is logged again.
    host->gameObject().SetActive(false);
    engine.Destroy(other);
    engine.RunFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);

    test::LogCapture capture(engine);
    // The returned handle tests false and a warning is logged; nothing is thrown.
    EXPECT_FALSE(host->StartCoroutine(Forever(steps, "never")));
    EXPECT_TRUE(capture.Contains(LogType::Warning, "cannot start on the inactive"));
}

Routine StopsItself(Host& host, std::vector<std::string>& steps) {
    co_await NextFrame{};
    // A routine cannot be cut off in the middle of its own code: it runs on to its next co_await
    // and is not resumed from there.
    host.StopAllCoroutines();
    steps.push_back("ran to next suspension");
    co_await NextFrame{};
    steps.push_back("never");
}

Routine Throws(std::vector<std::string>& steps) {
    co_await NextFrame{};
    steps.push_back("before throw");
    throw std::invalid_argument("seconds");
}

TEST_F(Routines, SelfStopAndExceptionsEndOnlyThatRoutine) {
    test::LogCapture capture(engine);
    host->StartCoroutine(StopsItself(*host, steps));
    GameObject::Create("Other")->AddComponent<Host>()->StartCoroutine(Throws(steps));
    GameObject::Create("Third")->AddComponent<Host>()->StartCoroutine(Forever(steps, "third"));
    engine.RunFrames(3);
    // In frame 1 the routines resume in the order they were started. The first two then end, one
    // by its own stop and one by the exception, and the third goes on alone.
    EXPECT_EQ(steps, (std::vector<std::string>{"ran to next suspension", "before throw", "third", "third", "third"}));
    EXPECT_TRUE(capture.Contains(LogType::Exception, "std::invalid_argument: seconds"));
    EXPECT_EQ(engine.Routines().RunningCount(), 1u);
}

// The second wait begins during the end of a frame, so it has to move to the next one instead of
// resuming again in the same pass.
Routine EndOfFrameTwice(std::vector<std::string>& steps) {
    co_await WaitForEndOfFrame{};
    steps.push_back("end " + std::to_string(Engine::Current().Clock().FrameCount()));
    co_await WaitForEndOfFrame{};
    steps.push_back("end " + std::to_string(Engine::Current().Clock().FrameCount()));
}

class StartsInUpdate : public Component {
public:
    explicit StartsInUpdate(std::vector<std::string>& steps) : _steps(steps) {}
    void Update() override {
        // Starting from Update places the first wait before the end of frame 1, so it resumes in
        // that same frame. The flag keeps later frames from starting another routine.
        if (!_started) StartCoroutine(EndOfFrameTwice(_steps));
        _started = true;
    }

private:
    std::vector<std::string>& _steps;
    bool _started = false;
};

TEST_F(Routines, EndOfFrameWaitResumesInSameFrameThenTheNext) {
    GameObject::Create("U")->AddComponent<StartsInUpdate>(steps);
    // The third frame shows that nothing more is logged once the routine has ended.
    engine.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"end 1", "end 2"}));
}

}  // namespace
}  // namespace blush
