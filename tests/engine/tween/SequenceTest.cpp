/*
 * Builds sequences of tweens, runs the engine for a counted number of frames and checks values,
 * callback order and lifetime. One second is 60 frames here, so a step placed at 0.5 s is expected
 * in frame 30. Steps log their start and completion with the frame number into the fixture's
 * shared list of calls, which lets a test compare the whole timeline at once. The later tests
 * cover pausing, restarting, loops, nesting, and which steps a sequence refuses or shields from
 * direct control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace blush {
namespace {

class Sequences : public ::testing::Test, public test::TweenFixture {
protected:
    // A linear tween of `v` to `end` that logs "label.Start@frame" and "label.Complete@frame".
    Tween Step(const std::string& label, float& v, float end, float duration) {
        // The getter and setter hold v by reference, so the float must outlive the tween. The
        // label is copied into the callbacks, because the string passed in may be a temporary.
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, label] { Mark(label + ".Start"); })
            .OnComplete([this, label] { Mark(label + ".Complete"); });
    }
    // Adding the frame number makes the log prove when a call came as well as in what order.
    void Mark(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(engine.Clock().FrameCount()));
    }
};

// Append places a step at the current end, Join beside the step appended last, and Insert at an
// absolute time. Inserting D at 0.5 s therefore does not move C, which still begins when A ends.
TEST_F(Sequences, PlaceStepsByAppendJoinInsertAndIntervals) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence sequence = Sequence::Create();
    sequence
        .Append(Step("A", a, 1, 1.0f))                  // 0 to 1
        .Join(Step("B", b, 1, 0.5f))                    // 0 to 0.5
        .Append(Step("C", c, 1, 1.0f))                  // 1 to 2
        .Insert(0.5f, Step("D", d, 1, 0.25f))           // 0.5 to 0.75
        .AppendInterval(0.5f)                           // to 2.5
        .AppendCallback([this] { Mark("callback"); });  // at 2.5
    sequence.OnComplete([this] { Mark("sequence.Complete"); });
    // A and C take 2 s and the interval adds 0.5 s; B and D lie inside that span and add nothing.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Frames(90);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // 90 frames are 1.5 s, and C began at 1 s, so it is halfway.
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_EQ(d, 1);
    Frames(60);
    // Where several events fall in one frame, the order matters too: in frame 60 A completes
    // before C starts, and in frame 150 the callback runs before the sequence reports completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Start@1", "B.Start@1", "B.Complete@30",
                                               "D.Start@30", "D.Complete@45", "A.Complete@60",
                                               "C.Start@60", "C.Complete@120", "callback@150",
                                               "sequence.Complete@150"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequences, StepsTakeTheirStartWhenReachedAndLaterStepsWin) {
    Transform& text = GameObject::Create("Text")->transform();
    Sequence rise = Sequence::Create();
    // Both moves are relative, so each adds its offset to the position found when its turn comes:
    // 0 + 150, then 150 - 150. Had the second read its start while being built, it would have
    // ended at -150.
    rise.Append(DOLocalMoveY(text, 150, 0.25f).SetRelative())
        .Append(DOLocalMoveY(text, -150, 0.25f).SetRelative());
    Frames(15);
    EXPECT_FLOAT_EQ(text.LocalPosition().y, 150);
    Frames(15);
    EXPECT_FLOAT_EQ(text.LocalPosition().y, 0);  // the second move started from 150

    Sequence pulse = Sequence::Create();
    // The two scale steps overlap from 0.5 s to 0.75 s. The long one has brought the scale from 1
    // to 1.5 by then, and that is where the later one starts.
    pulse.Insert(0.0f, DOScale(text, 2.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(0.5f, DOScale(text, 0.0f, 0.25f).SetEase(Ease::Linear));
    Frames(30 + 8);  // 0.633 s: the later step, from 1.5 towards 0, is in charge
    // The later step is (0.6333 - 0.5) / 0.25 = 0.533 of its way to 0, which leaves 1.5 * 0.467 =
    // 0.7.
    EXPECT_NEAR(text.LocalScale().x, 1.5f * (1.0f - (38.0f / 60.0f - 0.5f) / 0.25f), 1e-3f);
}

TEST_F(Sequences, BuildingWritesNothingAndZeroLengthStepsWaitForTheirTime) {
    value = 0.5f;
    Sequence sequence = Sequence::Create();
    // A zero-length tween on its own writes as soon as it is made. Inside a sequence it must hold
    // back, or building this one would already have changed the value from 0.5.
    sequence.Append(Value(1.0f, 0.0f)).AppendInterval(0.5f).Append(Value(0.0f, 0.0f));
    EXPECT_EQ(value, 0.5f);
    Frames(1);
    EXPECT_EQ(value, 1.0f);
    // Frame 30 is 0.5 s, the end of the interval, where the second zero-length step writes its 0.
    Frames(29);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(Sequences, BuiltPausedKeptAliveAndRestarted) {
    int callbacks = 0;
    Tween step = Value(1.0f, 0.5f);
    Sequence sequence = Sequence::Create();
    sequence.Append(step).AppendCallback([&] { ++callbacks; });
    // Without SetAutoKill(false) the sequence would be killed on completion, and the Restart below
    // would have nothing to act on.
    sequence.SetAutoKill(false).Pause();
    // A full second passes while paused, twice the length of the step, and must leave no trace in
    // the value.
    Frames(60);
    EXPECT_EQ(value, 0.0f);
    sequence.Play();
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_TRUE(sequence.IsActive());

    sequence.Restart();
    // Restart puts the start value back at once, without waiting for a frame.
    EXPECT_EQ(value, 0.0f);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(value, 1.0f);
    // The callback is armed again by the restart, so the second run adds one more call.
    EXPECT_EQ(callbacks, 2);

    sequence.Kill();
    EXPECT_FALSE(step.IsActive());  // steps die with their sequence
}

TEST_F(Sequences, LoopAsRestartOrYoyo) {
    int callbacks = 0;
    Sequence yoyo = Sequence::Create();
    yoyo.Append(Value(1.0f, 0.5f)).AppendCallback([&] { ++callbacks; });
    // Three loops of 0.5 s run forward, back and forward, so the value ends at 1 and the callback
    // at the end of the timeline is passed going forward twice.
    yoyo.SetLoops(3, LoopType::Yoyo);
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(callbacks, 1);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);  // going back
    Frames(15);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    EXPECT_EQ(callbacks, 1);  // callbacks fire going forward only
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(yoyo.IsActive());

    float first = 0.0f, second = 0.0f;
    Sequence again = Sequence::Create();
    again.Append(Step("first", first, 1, 0.5f)).Append(Step("second", second, 1, 0.5f));
    again.SetLoops(2);
    // 75 frames are 1.25 s, and one loop lasts 1 s. The first step is 0.25 s into its 0.5 s, hence
    // 0.5, while the second waits at 0 again.
    Frames(75);  // a quarter into the second loop: every step is back at its start value
    EXPECT_NEAR(first, 0.5f, 1e-4f);
    EXPECT_EQ(second, 0.0f);
    Frames(45);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 1.0f);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(Sequences, NestInsideOtherSequences) {
    float a = 0, b = 0, c = 0;
    Sequence inner = Sequence::Create();
    inner.Append(Step("A", a, 1, 0.5f)).Append(Step("B", b, 1, 0.5f));
    Sequence outer = Sequence::Create();
    // The inner sequence is appended like a plain tween and counts with its full length: 0.5 + 1.0
    // = 1.5 s. Its steps run on the outer timeline, so A starts at frame 30 and B at frame 60.
    outer.Append(Step("C", c, 1, 0.5f)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Frames(60);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // just reached
    Frames(30);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"C.Start@1", "C.Complete@30", "A.Start@30",
                                               "A.Complete@60", "B.Start@60", "B.Complete@90"}));
}

// A refused step logs an error and leaves the sequence as it was. The causes tried are a tween
// already playing, one owned by another sequence, the sequence itself, and an append after the
// sequence has started.
TEST_F(Sequences, RefuseStepsThatCannotJoin) {
    Tween running = Value(10.0f, 1.0f);
    Frames(1);
    Sequence sequence = Sequence::Create();
    sequence.Append(running);  // already playing on its own
    Tween fresh = Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    sequence.Append(fresh);
    Sequence other = Sequence::Create();
    other.Append(fresh);        // already in a sequence
    sequence.Append(sequence);  // itself
    EXPECT_EQ(logs.Count(LogType::Error), 3);
    // Of the four appends tried so far one was accepted, so the duration is that of the single 1 s
    // step.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);

    Frames(1);
    sequence.Append(
        Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f));  // the sequence has started
    EXPECT_EQ(logs.Count(LogType::Error), 4);
    // Two frames have passed since the tween was made, at 10 units per second: 20 / 60 = 0.333.
    EXPECT_NEAR(value, 20.0f / 60.0f, 1e-4f);  // the refused tween plays on its own
}

TEST_F(Sequences, StepsAreControlledOnlyThroughTheirSequence) {
    Tween step = Value(1.0f, 1.0f).SetId("step");
    Record(step, "step");
    Sequence sequence = Sequence::Create();
    sequence.Append(step).SetTarget(GameObject::Create("Owner"));
    // The id finds nothing, although the step carries it, because a step inside a sequence is not
    // open to the manager's kill by id.
    EXPECT_EQ(Manager().Kill("step"), 0);
    step.Kill();  // ignored, with a warning
    EXPECT_TRUE(step.IsActive());
    EXPECT_EQ(logs.Count(LogType::Warning), 1);
    Frames(30);
    // The target belongs to the sequence, so the count is 1 for the sequence itself, and its step
    // goes down with it without being counted.
    EXPECT_EQ(Manager().Kill(*GameObject::Find("Owner")), 1);
    EXPECT_FALSE(step.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"step.Start"}));  // no kill callback for the step
}

}  // namespace
}  // namespace blush
