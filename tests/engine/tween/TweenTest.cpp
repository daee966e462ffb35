/*
 * Covers the life of a single tween: when it first moves, what it writes, in which order its
 * callbacks run, and how it ends. The fixture supplies an engine, a float that linear test tweens
 * drive, and a list into which Record logs callbacks. Time advances only through Frames, at 60
 * frames per second, so the expected values follow from the frame counts. Further tests look at
 * clocks, loops, ids and targets, destroyed objects, coroutines, and handles whose tween is gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace blush {
namespace {

class Tweens : public ::testing::Test, public test::TweenFixture {};

TEST_F(Tweens, AdvanceFromTheNextFrameAndLandExactlyOnTheEnd) {
    Tween tween = Value(10.0f, 1.0f);
    EXPECT_EQ(value, 0.0f);  // nothing moves before the first frame
    Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // After 59 of 60 frames the tween must still be short of its end; the last frame lands on 10
    // exactly, not nearly.
    Frames(29);
    EXPECT_LT(value, 10.0f);
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());  // killed on completion
}

// Makes a tween in its Update of one frame, and sees whether it moved by the end of that frame.
class MakesATween : public Component {
public:
    float value = 0.0f;
    // Starts at -1 so that the test can tell a LateUpdate that never ran from one that saw an
    // unmoved value of 0.
    float valueAtLateUpdate = -1.0f;
    void Update() override {
        // Acting in one frame alone keeps the component from making a new tween on every Update.
        if (Engine::Current().Clock().FrameCount() != 2)
            return;
        Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    }
    // Runs after Update in the same frame, so it would show a tween that moved too early.
    void LateUpdate() override {
        if (Engine::Current().Clock().FrameCount() == 2)
            valueAtLateUpdate = value;
    }
};

TEST_F(Tweens, AMadeDuringAFrameFirstMovesInTheNext) {
    auto* maker = GameObject::Create("Maker")->AddComponent<MakesATween>();
    // Frame 2 is the one in which the component makes its tween; the frame after it must bring the
    // first movement.
    Frames(2);
    EXPECT_EQ(maker->valueAtLateUpdate, 0.0f);
    Frames(1);
    EXPECT_GT(maker->value, 0.0f);
}

TEST_F(Tweens, UseTheDefaultEaseOrTheOneGiven) {
    float quad = 0.0f, curve = 0.0f;
    // No ease is set here, so the default applies: out-quad gives 1 - 0.5 * 0.5 = 0.75 at half
    // time.
    Tween::To([&] { return quad; }, [&](float v) { quad = v; }, 1.0f, 1.0f);
    // With tangents 0 and 2 the Hermite form is (3t^2 - 2t^3) + 2(t^3 - t^2), which reduces to
    // t^2.
    const AnimationCurve squared({{0, 0, 0, 0}, {1, 1, 2, 2}});  // t^2 as a Hermite curve
    Tween::To([&] { return curve; }, [&](float v) { curve = v; }, 1.0f, 1.0f).SetEase(squared);
    Frames(30);
    EXPECT_NEAR(quad, 0.75f, 1e-4f);   // out-quad at half time
    EXPECT_NEAR(curve, 0.25f, 1e-4f);  // the curve at half time
}

TEST_F(Tweens, TweenEveryValueType) {
    int whole = 0;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Color color = Color::Black;
    Tween::To([&] { return whole; }, [&](int v) { whole = v; }, 8, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, -4}, 1.0f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{2, 4, 6}, 1.0f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{1, 2, 3, 4}, 1.0f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 0}, 1.0f)
        .SetEase(Ease::Linear);
    // 20 frames are a third of the way: 8 / 3 = 2.67 for the integer. Truncation would give 2, so
    // this point tells rounding from cutting off.
    Frames(20);
    EXPECT_EQ(whole, 3);  // 2.67 rounds to the nearest
    Frames(10);
    EXPECT_EQ(v2, (Vector2{1, -2}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(v4, (Vector4{0.5f, 1, 1.5f, 2}));
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0, 0.5f}));
    Frames(30);
    EXPECT_EQ(whole, 8);
    EXPECT_EQ(v4, (Vector4{1, 2, 3, 4}));
}

TEST_F(Tweens, LoopsEndAsTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAHalf;  // seconds into a 0 -> 10 linear tween of 1 s a loop
        float atEnd;          // after every loop (or at 3.5 s when endless)
    };
    // At 1.5 s a yoyo is halfway back and a restart halfway up, both at 5. Incremental has added a
    // whole loop: 10 + 5 = 15, and 30 after three. A yoyo ends at 0 after an even number of loops
    // and at 10 after an odd one.
    const Case cases[] = {
        {3, LoopType::Restart, 5, 10}, {2, LoopType::Yoyo, 5, 0},
        {3, LoopType::Yoyo, 5, 10},    {3, LoopType::Incremental, 15, 30},
        {-1, LoopType::Restart, 5, 5}, {-1, LoopType::Yoyo, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loops << " loops of type " << static_cast<int>(c.type));
        value = 0.0f;
        Tween tween = Value(10.0f, 1.0f).SetLoops(c.loops, c.type);
        Frames(90);
        EXPECT_NEAR(value, c.atOneAndAHalf, 1e-3f);
        // Endless cases go on to 90 + 120 = 210 frames, or 3.5 s. The others run just to their
        // end, for example 180 - 90 = 90 more frames for three loops.
        Frames(c.loops < 0 ? 120 : 60 * c.loops - 90);
        EXPECT_NEAR(value, c.atEnd, 1e-3f);
        EXPECT_EQ(tween.IsActive(), c.loops < 0);
        // Stops the endless tweens, which would otherwise keep writing to the value shared with
        // the next case.
        tween.Kill();
    }
}

TEST_F(Tweens, RelativeEndsAreOffsetsFromTheStart) {
    value = 3.0f;
    // The end is 3 + 5 = 8, not 5.
    Value(5.0f, 1.0f).SetRelative();
    Frames(60);
    EXPECT_FLOAT_EQ(value, 8.0f);

    // A zero-length relative move, as in "move x by +1 at once".
    Transform& bar = GameObject::Create("Bar")->transform();
    bar.SetLocalPosition({2, 1, 0});
    // The zero-length move has written before SetRelative is called, so the setting must be
    // applied again from the original start: 2 + 1 = 3. Starting from the already written 1 would
    // give 2.
    DOLocalMoveX(bar, 1.0f, 0.0f).SetRelative();
    EXPECT_EQ(bar.LocalPosition(), (Vector3{3, 1, 0}));
}

TEST_F(Tweens, ADelayWaitsAndTheStartValueIsTakenAfterIt) {
    Tween tween = Value(10.0f, 1.0f).SetDelay(0.5f);
    Record(tween, "t");
    // The delay of 0.5 s ends in frame 30, so after 29 frames no callback may have come.
    Frames(29);
    value = 4.0f;  // changed while the tween waits: the tween starts from here
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"t.Start"}));
    Frames(30);
    // Half of the way from the late start value: 4 + (10 - 4) / 2 = 7.
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(Tweens, AZeroLengthTweenWritesAtOnceAndCompletesInTheNextStep) {
    Tween tween = Value(6.0f, 0.0f);
    EXPECT_EQ(value, 6.0f);
    Record(tween, "t");
    // Three incremental loops of 6 end at 18, and the new end is written right away, before any
    // frame.
    tween.SetLoops(3, LoopType::Incremental);  // settings made now still count
    EXPECT_EQ(value, 18.0f);
    EXPECT_FALSE(tween.IsComplete());
    Frames(1);
    // Although the value was written early, the callbacks wait for the next step. Those recorded
    // after the tween was made are therefore still heard, with one Step for each loop.
    EXPECT_EQ(calls, (std::vector<std::string>{"t.Start", "t.Step", "t.Step", "t.Step",
                                               "t.Complete", "t.Kill"}));
    EXPECT_EQ(value, 18.0f);
    EXPECT_FALSE(tween.IsActive());

    // Delayed, it waits like any tween.
    value = 0.0f;
    // The delay is set after creation and takes back the early write, so the value is 0 again
    // until 0.5 s have passed.
    Value(6.0f, 0.0f).SetDelay(0.5f);
    EXPECT_EQ(value, 0.0f);
    Frames(30);
    EXPECT_EQ(value, 6.0f);
}

TEST_F(Tweens, CallbacksRunInOrder) {
    // A loop of two frames run twice takes four frames; the fifth shows that nothing is called
    // after the kill.
    Tween tween = Value(1.0f, 2.0f / 60.0f).SetLoops(2);
    int updates = 0;
    tween.OnUpdate([&] { ++updates; });
    Record(tween, "t");
    Frames(5);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"t.Start", "t.Step", "t.Step", "t.Complete", "t.Kill"}));
    // OnUpdate came once in each of the four frames, including the one that completed the tween.
    EXPECT_EQ(updates, 4);
}

TEST_F(Tweens, KillStopsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*stop)(Tween&);
        bool autoKill;
        float value;
        std::vector<std::string> calls;
        bool activeAfter;
    };
    // Plain Kill leaves the value at 5 and reports no completion. Kill(true) and Complete() jump
    // to 10 and run Step and Complete first. Complete(false) jumps as well but skips those two,
    // though the kill callback still runs. With auto-kill off, Complete() leaves the tween active.
    const Case cases[] = {
        {"Kill()", [](Tween& t) { t.Kill(); }, true, 5, {"t.Start", "t.Kill"}, false},
        {"Kill(true)",
         [](Tween& t) { t.Kill(true); },
         true,
         10,
         {"t.Start", "t.Step", "t.Complete", "t.Kill"},
         false},
        {"Complete()",
         [](Tween& t) { t.Complete(); },
         true,
         10,
         {"t.Start", "t.Step", "t.Complete", "t.Kill"},
         false},
        {"Complete(false)",
         [](Tween& t) { t.Complete(false); },
         true,
         10,
         {"t.Start", "t.Kill"},
         false},
        {"Complete() kept alive",
         [](Tween& t) { t.Complete(); },
         false,
         10,
         {"t.Start", "t.Step", "t.Complete"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        calls.clear();
        Tween tween = Value(10.0f, 1.0f).SetAutoKill(c.autoKill);
        Record(tween, "t");
        Frames(30);
        c.stop(tween);
        EXPECT_NEAR(value, c.value, 1e-3f);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(tween.IsActive(), c.activeAfter);
        // 30 + 40 frames go past the tween's natural end at 60, so one that was still running
        // would show.
        Frames(40);
        EXPECT_NEAR(value, c.value, 1e-3f);  // nothing moves any more
        tween.Kill();
    }
}

TEST_F(Tweens, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    // An endless tween has no last value to jump to. After 90 frames it is at 15 in its second
    // loop, and Complete takes it to the end of that loop, 20.
    Tween tween = Value(10.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
    Frames(90);
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweens, KillAndCompleteByIdOrTarget) {
    GameObject* icon = GameObject::Create("Icon");
    GameObject* other = GameObject::Create("Other");
    float a = 0, b = 0, c = 0, d = 0;
    bool cCompleted = false;
    // The lambdas keep a reference to the float passed in, so the floats are declared before the
    // tweens and live to the end of the test.
    auto make = [](float& v) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 1.0f);
    };
    make(a).SetId("spin").SetEase(Ease::Linear);
    make(b).SetId(5).SetEase(Ease::Linear);
    make(c).SetTarget(icon).SetEase(Ease::Linear).OnComplete([&] { cCompleted = true; });
    make(d).SetTarget(other).SetId("5").SetEase(Ease::Linear);
    Frames(30);

    EXPECT_EQ(Manager().Kill("spin"), 1);
    // An id that no tween carries gives a count of 0.
    EXPECT_EQ(Manager().Kill(TweenId(7)), 0);
    EXPECT_EQ(Manager().Complete(5), 1);  // the number 5, not the text "5"
    // Passing false jumps to the end without the completion callback, which cCompleted confirms
    // below.
    EXPECT_EQ(Manager().Complete(*icon, false), 1);
    EXPECT_TRUE(Manager().IsTweening(*other));
    EXPECT_FALSE(Manager().IsTweening(*icon));
    Frames(10);
    EXPECT_NEAR(a, 5, 1e-3f);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(c, 10);
    EXPECT_FALSE(cCompleted);
    // After 40 frames d is at 10 * 40 / 60 = 6.67. A kill or a completion by the number 5 would
    // have left it at 5 or 10.
    EXPECT_GT(d, 6);  // still running
    EXPECT_EQ(Manager().ActiveCount(), 1u);
}

TEST_F(Tweens, ADestroyedTargetStopsTheTweenUntouched) {
    GameObject* target = GameObject::Create("Target");
    int writes = 0, callbacks = 0;
    Tween tween = Tween::To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f)
                      .SetTarget(target)
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; });
    Frames(10);
    // The count is taken just before the destruction, so a single later write is enough to fail
    // the test.
    const int before = writes;
    Destroy(target);
    Frames(100);
    EXPECT_EQ(writes, before);
    // Neither the completion nor the kill callback runs when the target is gone, as they could
    // refer to the destroyed object.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(tween.IsActive());
}

// Destroys its own object in Update of frame 3; the move on it must never write again.
class SelfDestroyer : public Component {
public:
    void Update() override {
        // The move has written for some frames by then, so the test destroys the object under a
        // running tween.
        if (Engine::Current().Clock().FrameCount() == 3)
            Destroy(&gameObject());
    }
};

TEST_F(Tweens, AShortcutOnADestroyedObjectStopsInTheSameFrame) {
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<SelfDestroyer>();
    // No target is set by hand: the shortcut has to tie the tween to the object itself.
    Tween move = DOMove(mover->transform(), {5, 0, 0}, 1.0f);
    Frames(10);  // would write freed memory if it went on (the sanitizer build sees it)
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(Tweens, RealTimeAndSpeedFactorsChooseTheClock) {
    struct Case {
        float gameScale;
        bool realTime;
        float speed;
        int frames;  // to complete a tween of 1 s
    };
    // Game time is multiplied by the time scale, real time ignores it, and the tween's own speed
    // applies to both. For example, scale 0.5 at speed 1 takes 60 / 0.5 = 120 frames, while real
    // time at speed 0.5 also takes 120.
    const Case cases[] = {
        {1.0f, false, 1.0f, 60}, {0.5f, false, 1.0f, 120}, {0.5f, true, 1.0f, 60},
        {0.0f, true, 1.0f, 60},  {1.0f, false, 2.0f, 30},  {0.5f, true, 0.5f, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.gameScale << ", real " << c.realTime
                                        << ", speed " << c.speed);
        engine.Clock().SetTimeScale(c.gameScale);
        value = 0.0f;
        Tween tween = Value(1.0f, 1.0f).SetUpdate(c.realTime).SetTimeScale(c.speed);
        // One frame short of the expected count the tween must still be active, which fixes the
        // duration to the exact frame.
        Frames(c.frames - 1);
        EXPECT_TRUE(tween.IsActive());
        Frames(1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(value, 1.0f);
    }
}

TEST_F(Tweens, PausePlayAndRestart) {
    Tween tween = Value(10.0f, 1.0f);
    Frames(30);
    tween.Pause();
    Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // Paused frames do not count: 30 + 15 = 45 frames played give 7.5.
    Frames(15);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    tween.Restart();
    EXPECT_EQ(value, 0.0f);  // back to the start value at once
    // A full 60 frames are needed again, so the time played before the restart is forgotten.
    Frames(60);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

// The handle is taken by value, so the routine keeps its own copy while suspended. The frame
// number goes out through a reference, which must stay valid until the routine ends.
Routine AwaitThenMark(Tween tween, std::int64_t& resumedFrame) {
    co_await tween.AwaitCompletion();
    resumedFrame = Engine::Current().Clock().FrameCount();
}

// Has no behaviour of its own; it exists to run coroutines.
class Host : public Component {};

TEST_F(Tweens, ARoutineAwaitsCompletionOrKill) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::int64_t completedAt = -1, killedAt = -1, inertAt = -1;
    Tween completing = Value(1.0f, 0.5f);
    Tween killed = Value(1.0f, 5.0f);
    host->StartCoroutine(AwaitThenMark(completing, completedAt));
    host->StartCoroutine(AwaitThenMark(killed, killedAt));
    host->StartCoroutine(AwaitThenMark(Tween(), inertAt));
    EXPECT_EQ(inertAt, 0);  // an inert handle does not wait: the routine ran to its end at once
    Frames(10);
    killed.Kill();
    Frames(20);
    // The kill falls after frame 10, so the waiting routine sees it in frame 11.
    EXPECT_EQ(killedAt, 11);     // polled from the frame after the kill
    EXPECT_EQ(completedAt, -1);  // completes in the tween step of frame 30
    // Routines look at the tween before the tween step of the same frame, so a completion in frame
    // 30 is noticed in frame 31.
    Frames(1);
    EXPECT_EQ(completedAt, 31);
}

TEST_F(Tweens, HandlesGoInertAndStatesAreReused) {
    for (int i = 0; i < 100; ++i)
        Value(1.0f, 1.0f);
    // With the 100 above this makes 101 tweens, the same number as the second batch, so the pool
    // has no reason to grow if slots are reused.
    Tween first = Value(1.0f, 1.0f);
    Frames(1);
    const std::size_t pool = Manager().PoolSize();
    Manager().KillAll();
    Frames(1);
    for (int i = 0; i < 101; ++i)
        Value(1.0f, 1.0f);
    EXPECT_EQ(Manager().PoolSize(), pool);  // the killed states were reused
    EXPECT_FALSE(first.IsActive());         // its slot serves another tween now
    // The old handle must not reach the tween that now has its slot. If it did, that tween would
    // be completed and the count below would be 100.
    first.SetLoops(-1).Complete();          // ignored
    EXPECT_EQ(Manager().ActiveCount(), 101u);
}

TEST(TweenHandles, OutliveTheirEngine) {
    // Declared outside the inner block so that the handle survives the engine that made its tween.
    Tween kept;
    {
        Engine engine(test::QuietOptions());
        float value = 0.0f;
        kept = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // With the engine gone, these calls have nothing to act on and must simply return, including
    // the chained ones.
    kept.Kill();
    kept.SetEase(Ease::Linear).Restart();
}

TEST_F(Tweens, ThrowingSettersAndCallbacksAreLoggedAndTheRestGoesOn) {
    // The setter throws on its first write, so the tween is stopped, while the exception must not
    // keep the other tween from moving.
    Tween bad = Tween::To([] { return 0.0f; },
                          [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
    int updates = 0;
    Tween noisy = Value(10.0f, 1.0f).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("callback broke");
    });
    Frames(60);
    EXPECT_TRUE(logs.Contains(LogType::Exception, "setter broke"));
    EXPECT_TRUE(logs.Contains(LogType::Exception, "callback broke"));
    EXPECT_FALSE(bad.IsActive());  // a tween whose value throws is stopped
    // 60 updates mean that the callback was called again after each throw, including in the
    // completing frame.
    EXPECT_EQ(updates, 60);        // one whose callback throws goes on
    EXPECT_EQ(value, 10.0f);
}

}  // namespace
}  // namespace blush
