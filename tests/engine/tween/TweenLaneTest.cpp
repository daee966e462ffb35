#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace blush {
namespace {

// A plain running float tween is stepped by the manager's fast lane; one with an OnUpdate always
// goes through the general path. Both must write the same values, report the same state and
// run the same callbacks, whatever is done to them while they run.
struct LaneCase {
    std::string name;
    // Runs before each frame (from 0) on each of the two tweens in turn.
    std::function<void(Tween&, int frame, test::TweenFixture&)> act;
    bool targeted = false;  // the tweens watch an object
};

class LaneTweens : public ::testing::TestWithParam<LaneCase>, public test::TweenFixture {};

TEST_P(LaneTweens, StepLikeTheGeneralPath) {
    // Game time runs at half speed, so real-time and game-time tweens differ.
    engine.Clock().SetTimeScale(0.5f);
    GameObject* target = GameObject::Create("Target");
    float laneValue = 0.0f;
    float generalValue = 0.0f;
    std::vector<std::string> laneCalls, generalCalls;
    const auto make = [&](float& slot, std::vector<std::string>& log) {
        return Tween::To([&slot] { return slot; }, [&slot](float v) { slot = v; }, 10.0f, 0.6f)
            .SetId("pair")
            .SetTarget(GetParam().targeted ? target : nullptr)
            .OnStepComplete([&log] { log.push_back("Step"); })
            .OnComplete([&log] { log.push_back("Complete"); })
            .OnKill([&log] { log.push_back("Kill"); });
    };
    Tween lane = make(laneValue, laneCalls);
    Tween general = make(generalValue, generalCalls).OnUpdate([] {});
    for (int frame = 0; frame < 150; ++frame) {
        GetParam().act(lane, frame, *this);
        GetParam().act(general, frame, *this);
        Frames(1);
        ASSERT_EQ(laneValue, generalValue) << "frame " << frame;
        if (frame % 7 == 0) {
            ASSERT_EQ(lane.IsActive(), general.IsActive()) << "frame " << frame;
            ASSERT_EQ(lane.IsPlaying(), general.IsPlaying()) << "frame " << frame;
            ASSERT_EQ(lane.Elapsed(), general.Elapsed()) << "frame " << frame;
            ASSERT_EQ(lane.CompletedLoops(), general.CompletedLoops()) << "frame " << frame;
        }
    }
    EXPECT_EQ(laneCalls, generalCalls);
}

LaneCase At(std::string name, int when, std::function<void(Tween&)> act) {
    return {std::move(name), [when, act](Tween& tween, int frame, test::TweenFixture&) {
                if (frame == when) act(tween);
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LaneTweens,
    ::testing::Values(
        LaneCase{"Untouched", [](Tween&, int, test::TweenFixture&) {}},
        LaneCase{"TargetedUntouched", [](Tween&, int, test::TweenFixture&) {}, true},
        At("EaseChanged", 12, [](Tween& tween) { tween.SetEase(Ease::InOutBack, 3.0f); }),
        At("CustomEase", 12, [](Tween& tween) { tween.SetEase([](float x) { return x * x * x; }); }),
        At("FasterClock", 12, [](Tween& tween) { tween.SetTimeScale(2.5f); }),
        At("RealTime", 12, [](Tween& tween) { tween.SetUpdate(true); }),
        At("Snapping", 12, [](Tween& tween) { tween.SetSnapping(); }),
        At("LoopsAdded", 12, [](Tween& tween) { tween.SetLoops(3, LoopType::Yoyo); }),
        At("Restarted", 40, [](Tween& tween) { tween.Restart(); }),
        At("Completed", 30, [](Tween& tween) { tween.Complete(); }),
        At("KilledCompleting", 30, [](Tween& tween) { tween.Kill(true); }),
        At("KeptAfterItsEnd", 0, [](Tween& tween) { tween.SetAutoKill(false); }),
        LaneCase{"PausedAndPlayed",
                 [](Tween& tween, int frame, test::TweenFixture&) {
                     if (frame == 10) tween.Pause();
                     if (frame == 30) tween.Play();
                 }},
        LaneCase{"ElapsedReadEveryFrame",
                 [](Tween& tween, int, test::TweenFixture&) { (void)tween.Elapsed(); }},
        LaneCase{"PausedAndCompletedById",
                 [](Tween&, int frame, test::TweenFixture& f) {
                     if (frame == 15) f.Manager().Pause("pair");
                     if (frame == 25) f.Manager().Play("pair");
                     if (frame == 45) f.Manager().Complete("pair");
                 }},
        LaneCase{"TargetDestroyed",
                 [](Tween&, int frame, test::TweenFixture&) {
                     if (frame == 20) {
                         if (GameObject* target = GameObject::Find("Target")) Destroy(target);
                     }
                 },
                 true}),
    [](const ::testing::TestParamInfo<LaneCase>& param) { return param.param.name; });

class Lanes : public ::testing::Test, public test::TweenFixture {};

TEST_F(Lanes, ASetterThatThrowsMidwayStopsOnlyItsTween) {
    int writes = 0;
    Tween bad = Tween::To(
        [] { return 0.0f; },
        [&writes](float) {
            if (++writes == 10) throw std::runtime_error("setter broke midway");
        },
        1.0f, 1.0f);
    Tween good = Value(10.0f, 1.0f);
    Frames(60);
    EXPECT_TRUE(logs.Contains(LogType::Exception, "setter broke midway"));
    EXPECT_EQ(writes, 10);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(value, 10.0f);
}

TEST_F(Lanes, SettersThatMakeTweensWhileSteppingLeaveTheStepIntact) {
    // Each write starts more tweens, so the manager's lists grow in the middle of its step.
    std::vector<float> spawned(2000, 0.0f);
    std::size_t next = 0;
    float driven = 0.0f;
    Tween::To([&] { return driven; },
              [&](float v) {
                  driven = v;
                  for (int i = 0; i < 40 && next < spawned.size(); ++i, ++next) {
                      float* slot = &spawned[next];
                      Tween::To([slot] { return *slot; }, [slot](float s) { *slot = s; }, 1.0f,
                                0.25f);
                  }
              },
              5.0f, 1.0f)
        .SetEase(Ease::Linear);
    Value(10.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(driven, 2.5f, 1e-4f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(60);
    EXPECT_EQ(driven, 5.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(next, spawned.size());
    for (float s : spawned)
        ASSERT_EQ(s, 1.0f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

}  // namespace
}  // namespace blush
