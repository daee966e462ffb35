/*
 * Runs Animator components on a small character and checks parameters, state changes, blending,
 * clip playback and the reporting of bad data. The shared fixture owns the engine, a log capture,
 * the character and one controller. A test fills in the controller, hands it over with Use, sets
 * parameters, advances frames, and then reads the state name, the parts' local transforms or the
 * captured log. Frame counts stand for time at 60 frames per second, so 15 frames are 0.25 s.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using Type = AnimatorParameterType;
using Mode = AnimatorConditionMode;
using test::ExpectNear;
using test::MakeState;
using test::MakeTransition;
using test::PositionTrack;
using test::RotationTrack;

class Animators : public ::testing::Test {
protected:
    // The member initialisers have run by now, so the engine exists before any object is created
    // and the log already captures what the setup reports.
    Animators() {
        character = test::MakeCharacter();
        animator = character->AddComponent<Animator>();
    }

    // The result is dereferenced at once, so the path must name a part that MakeCharacter built.
    Transform& Part(const char* path) { return *character->transform().Find(path); }

    // Gives the animator `controller` (kept alive by the fixture).
    void Use(AnimatorController* made) { animator->SetController(made); }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    GameObject* character = nullptr;
    Animator* animator = nullptr;
    std::unique_ptr<AnimatorController> controller = std::make_unique<AnimatorController>();
};

// Hashes above 2147483647 come out negative: "a" hashes to 3826002220, which minus 4294967296 is
// -468965076. Fixed values catch a change of algorithm that comparing two calls with each other
// would miss.
TEST(AnimatorHash, IsTheFixed32BitHashOfTheNameText) {
    // Reference values of the 32-bit FNV-1a hash, read as signed numbers.
    EXPECT_EQ(Animator::StringToHash(""), -2128831035);
    EXPECT_EQ(Animator::StringToHash("a"), -468965076);
    EXPECT_EQ(Animator::StringToHash("foobar"), -1080231576);
    EXPECT_NE(Animator::StringToHash("Walking"), Animator::StringToHash("walking"));
}

TEST_F(Animators, ParametersAreReadAndWrittenByNameAndByHash) {
    // Defaults are stored as floats whatever the type: 1.0 reads as true for a bool and 3.0 as 3
    // for an int.
    controller->parameters = {{"Jump", Type::Trigger, 0.0f},
                              {"Speed", Type::Float, 1.5f},
                              {"Grounded", Type::Bool, 1.0f},
                              {"Lives", Type::Int, 3.0f}};
    Use(controller.get());
    ASSERT_EQ(animator->parameterCount(), 4);
    // The animator keeps the controller's parameter order, so index 1 is "Speed".
    EXPECT_EQ(animator->parameters()[1].nameHash, Animator::StringToHash("Speed"));
    // Defaults.
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetInteger("Lives"), 3);

    // Written by name, read by hash, and the other way round.
    animator->SetTrigger("Jump");
    animator->SetFloat("Speed", 0.25f);
    animator->SetBool(Animator::StringToHash("Grounded"), false);
    animator->SetInteger(Animator::StringToHash("Lives"), 7);
    // A trigger is read through GetBool, which must accept it without a type warning; the empty
    // log at the end confirms this.
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Jump")));
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 0.25f);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetInteger("Lives"), 7);
    animator->ResetTrigger(Animator::StringToHash("Jump"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(Animators, UnknownOrMistypedParametersAreWarnedAboutAndIgnored) {
    controller->parameters = {{"Speed", Type::Float, 2.0f}};
    Use(controller.get());
    animator->SetFloat("Sped", 1.0f);
    // Reading an unknown parameter yields 0 and warns just as writing does.
    EXPECT_EQ(animator->GetFloat("Sped"), 0.0f);
    animator->SetTrigger(Animator::StringToHash("Nope"));
    animator->SetTrigger("Speed");
    animator->SetInteger("Speed", 5);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    // One warning for each bad call: the write and the read of "Sped", the unknown hash, and the
    // two writes of the wrong type to "Speed". The valid read of "Speed" adds none.
    EXPECT_EQ(log.Count(LogType::Warning), 5);
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter \"Sped\" does not exist (SetFloat)"));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "parameter hash " + std::to_string(Animator::StringToHash("Nope")) + " does not exist"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter \"Speed\" is a float, not a trigger (SetTrigger)"));

    // Without a controller every parameter is unknown.
    Use(nullptr);
    EXPECT_EQ(animator->parameterCount(), 0);
    animator->SetBool("Speed", true);
    EXPECT_EQ(log.Count(LogType::Warning), 6);
}

// Two states with opposite poses: the arm at 0 or 90 degrees and the body at height 1 or 3. Each
// track has a single key, so a pose does not depend on the time played, and any value in between
// must come from blending. Transitions are left for each test to add before Use.
class AnimatorStates : public Animators {
protected:
    AnimatorStates() {
        controller->parameters = {{"Wave", Type::Trigger, 0.0f}, {"Rest", Type::Trigger, 0.0f}};
        controller->states = {
            MakeState("idle", {RotationTrack("Body/ArmR", {{0.0f, {0, 0, 0}}}),
                               PositionTrack("Body", {{0.0f, {0, 1, 0}}})}),
            MakeState("wave", {RotationTrack("Body/ArmR", {{0.0f, {0, 0, 90}}}),
                               PositionTrack("Body", {{0.0f, {0, 3, 0}}})}),
        };
    }
};

TEST_F(AnimatorStates, ATriggerSwitchesStateChangesThePoseAndIsConsumed) {
    controller->transitions = {MakeTransition("idle", "wave", {{"Wave", Mode::If, 0}}),
                               MakeTransition("wave", "idle", {{"Rest", Mode::If, 0}})};
    Use(controller.get());
    // With nothing triggered the animator enters the first state in the list and applies its pose.
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    ExpectNear(Part("Body/ArmR").LocalEulerAngles(), {0, 0, 0});

    // No transition leaves idle on "Rest": it stays set until one does.
    animator->SetTrigger("Rest");
    animator->SetTrigger("Wave");
    // Both triggers are set, yet one step takes only the transition to "wave". Going on to "idle"
    // in the same frame would use up "Rest" and hide the state checked here.
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "wave");
    ExpectNear(Part("Body/ArmR").LocalEulerAngles(), {0, 0, 90}, 1e-3f);
    ExpectNear(Part("Body").LocalPosition(), {0, 3, 0});
    // Only the trigger tested by the transition taken is cleared; "Rest" survives to fire on the
    // next step.
    EXPECT_FALSE(animator->GetBool("Wave"));
    EXPECT_TRUE(animator->GetBool("Rest"));

    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_FALSE(animator->GetBool("Rest"));
    ExpectNear(Part("Body").LocalPosition(), {0, 1, 0});
    // Parts no clip keys are left alone.
    ExpectNear(Part("Body/Head").LocalPosition(), {0, 0.7f, 0});
}

TEST_F(AnimatorStates, ATransitionCrossFadesOverItsDuration) {
    controller->transitions = {MakeTransition("idle", "wave", {{"Wave", Mode::If, 0}}, 0.5f)};
    Use(controller.get());
    engine.Step();
    animator->SetTrigger("Wave");
    // The frame that starts the fade already counts towards it. Halfway through, the height is 1 +
    // (3 - 1) * 0.5 = 2 and the arm is at 45 degrees; a fade one frame late would miss by about
    // 0.07, far more than the tolerance.
    engine.RunFrames(15);  // 0.25 s into the half-second fade
    EXPECT_TRUE(animator->IsInTransition());
    // The target state is reported as current from the start of the fade, not from its end.
    EXPECT_EQ(animator->CurrentStateName(), "wave");
    ExpectNear(Part("Body").LocalPosition(), {0, 2, 0}, 1e-3f);
    ExpectNear(Part("Body/ArmR").LocalEulerAngles(), {0, 0, 45}, 1e-2f);
    engine.RunFrames(15);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectNear(Part("Body").LocalPosition(), {0, 3, 0});
}

TEST_F(AnimatorStates, AnExitTimeTransitionWaitsForTheClipToPlay) {
    // The clip's only key is at time 0, so it needs an explicit length for the exit time to
    // measure against. At 1 s the exit time of 1 is the same in seconds and in clip lengths.
    controller->states[1].clip.length = 1.0f;
    controller->transitions = {MakeTransition("idle", "wave", {{"Wave", Mode::If, 0}}),
                               MakeTransition("wave", "idle", {})};
    // MakeTransition has no argument for the exit time, so it is set afterwards. Without it, a
    // transition with no conditions would be rejected as bad data.
    controller->transitions[1].hasExitTime = true;
    controller->transitions[1].exitTime = 1.0f;
    Use(controller.get());
    animator->SetTrigger("Wave");
    // 50 frames are 0.83 s, short of the exit time; the 20 below bring the total to 1.17 s, past
    // it. "Wave" was used up on entry, so the animator then stays in "idle".
    engine.RunFrames(50);
    EXPECT_EQ(animator->CurrentStateName(), "wave");
    engine.RunFrames(20);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}

// One row for each condition check. Numbers are floats for all types, with 0 as false for a bool;
// `start` is the parameter's default.
struct ConditionCase {
    const char* name;
    Type type;
    float start;
    Mode mode;
    float threshold;
    float set;  // the value given before the frame
    bool switches;
};

class AnimatorConditions : public Animators, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, TestTheirParameter) {
    const ConditionCase& row = GetParam();
    controller->parameters = {{"P", row.type, row.start}};
    // Empty clips are enough, as only the name of the current state is checked.
    controller->states = {MakeState("a", {}), MakeState("b", {})};
    controller->transitions = {MakeTransition("a", "b", {{"P", row.mode, row.threshold}})};
    Use(controller.get());
    // The setter has to match the parameter's type, since a mismatch is ignored with a warning and
    // would break the empty-log check below. Trigger has nothing to set, and no row uses it.
    switch (row.type) {
        case Type::Bool: animator->SetBool("P", row.set != 0.0f); break;
        case Type::Int: animator->SetInteger("P", static_cast<int>(row.set)); break;
        case Type::Float: animator->SetFloat("P", row.set); break;
        case Type::Trigger: break;
    }
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), row.switches ? "b" : "a");
    EXPECT_EQ(log.lines.size(), 0u);
}

// Rows that sit exactly on the threshold show that Greater is strict: 2 against 2 and 0.5 against
// 0.5 do not switch. IntStillEqual starts at 0 and is set to 4, so it would switch if the default
// were tested instead of the value just written. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatorConditions,
    ::testing::Values(ConditionCase{"BoolIfTrue", Type::Bool, 0, Mode::If, 0, 1, true},
                      ConditionCase{"BoolIfFalse", Type::Bool, 0, Mode::If, 0, 0, false},
                      ConditionCase{"BoolIfNot", Type::Bool, 1, Mode::IfNot, 0, 0, true},
                      ConditionCase{"IntGreater", Type::Int, 0, Mode::Greater, 2, 3, true},
                      ConditionCase{"IntNotGreater", Type::Int, 0, Mode::Greater, 2, 2, false},
                      ConditionCase{"IntLess", Type::Int, 5, Mode::Less, 2, 1, true},
                      ConditionCase{"IntEquals", Type::Int, 0, Mode::Equals, 4, 4, true},
                      ConditionCase{"IntNotEquals", Type::Int, 0, Mode::Equals, 4, 5, false},
                      ConditionCase{"IntNotEqual", Type::Int, 4, Mode::NotEqual, 4, 5, true},
                      ConditionCase{"IntStillEqual", Type::Int, 0, Mode::NotEqual, 4, 4, false},
                      ConditionCase{"FloatGreater", Type::Float, 0, Mode::Greater, 0.5f, 0.6f, true},
                      ConditionCase{"FloatAtThreshold", Type::Float, 0, Mode::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"FloatLess", Type::Float, 1, Mode::Less, 0.5f, 0.4f, true}),
    [](const ::testing::TestParamInfo<ConditionCase>& row) { return row.param.name; });

// One row for each playback check: the body's expected x after `frames` frames of a clip that
// slides it from 0 to 10 in one second.
struct PlaybackCase {
    const char* name;
    bool loop;
    float speed;  // the "Speed" parameter, which scales the state
    int frames;
    float expectedX;
};

class AnimatorPlayback : public Animators, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(AnimatorPlayback, SamplesKeysLinearlyLoopingOrHolding) {
    const PlaybackCase& row = GetParam();
    // The row's speed is given as the parameter's default, so the test also shows that defaults
    // drive playback without a setter call.
    controller->parameters = {{"Speed", Type::Float, row.speed}};
    controller->states = {MakeState("slide", {PositionTrack("Body", {{0.0f, {0, 1, 0}}, {1.0f, {10, 1, 0}}})}, row.loop)};
    // The state looks its speed factor up by parameter name, and a factor of 0 holds the clip at
    // its first key.
    controller->states[0].speedParameter = "Speed";
    Use(controller.get());
    engine.RunFrames(row.frames);
    EXPECT_NEAR(Part("Body").LocalPosition().x, row.expectedX, 1e-3f);
}

// 75 frames are 1.25 s: looping wraps to 0.25 s and x = 2.5, while holding stays on the last key
// at 10. At double speed 15 frames play 0.5 s of the clip, which gives 5.
INSTANTIATE_TEST_SUITE_P(Clips, AnimatorPlayback,
                         ::testing::Values(PlaybackCase{"Looping", true, 1.0f, 75, 2.5f},
                                           PlaybackCase{"Holding", false, 1.0f, 75, 10.0f},
                                           PlaybackCase{"Halfway", false, 1.0f, 30, 5.0f},
                                           PlaybackCase{"Faster", true, 2.0f, 15, 5.0f},
                                           PlaybackCase{"Frozen", true, 0.0f, 60, 0.0f}),
                         [](const ::testing::TestParamInfo<PlaybackCase>& row) { return row.param.name; });

TEST_F(Animators, BadControllerDataIsLoggedOnceAndLeftOut) {
    // The error messages quote the controller's name, so it needs one that can be searched for.
    controller->SetName("Broken");
    controller->parameters = {{"Go", Type::Trigger, 0.0f}, {"Flag", Type::Bool, 0.0f}};
    controller->states = {MakeState("a", {RotationTrack("Body/Tail", {{0.0f, {0, 0, 0}}})}),
                          MakeState("b", {PositionTrack("Body", {{0.0f, {0, 5, 0}}})})};
    // Four faulty transitions come before the good one, so reaching "b" on "Go" shows they do not
    // block it. The first also waits for "Go" and must not use the trigger up.
    controller->transitions = {MakeTransition("a", "nowhere", {{"Go", Mode::If, 0}}),
                               MakeTransition("a", "b", {{"Missing", Mode::If, 0}}),
                               MakeTransition("a", "b", {{"Flag", Mode::Greater, 0}}),
                               MakeTransition("a", "b", {}),
                               MakeTransition("a", "b", {{"Go", Mode::If, 0}})};
    Use(controller.get());
    GameObject* second = test::MakeCharacter("Second");
    // A second animator on the same controller separates the two kinds of report: controller
    // errors appear once, while a missing part depends on the character and is reported for each
    // animator.
    second->AddComponent<Animator>()->SetController(controller.get());
    animator->SetTrigger("Go");
    engine.Step();
    EXPECT_EQ(animator->CurrentStateName(), "b");  // the one good transition still works
    // One error for each faulty transition: an unknown target, an unknown parameter, a numeric
    // test on a bool, and neither conditions nor an exit time. Messages count transitions from 0.
    EXPECT_EQ(log.Count(LogType::Error), 4);       // once for the shared controller
    EXPECT_TRUE(log.Contains(LogType::Error, "Animator controller \"Broken\": transition 0 leads to the unknown state \"nowhere\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "transition 1 tests the unknown parameter \"Missing\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "\"Flag\" is a bool and cannot be tested that way"));
    EXPECT_TRUE(log.Contains(LogType::Error, "transition 3 has neither conditions nor an exit time"));
    EXPECT_EQ(log.Count(LogType::Warning), 2);  // the missing part, once per animator
    EXPECT_TRUE(log.Contains(LogType::Warning, "no part at \"Body/Tail\" (state \"a\")"));
}

}  // namespace
}  // namespace blush
