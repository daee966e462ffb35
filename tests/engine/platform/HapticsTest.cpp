#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Three entries but only two events: the parameter curve is not counted, so the log line reads "2
// events".
constexpr const char* kPattern = R"({"Version": 1.0, "Pattern": [
    {"Event": {"Time": 0, "EventType": "HapticTransient", "EventParameters": []}},
    {"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 0,
                        "ParameterCurveControlPoints": []}},
    {"Event": {"Time": 0.1, "EventType": "HapticTransient", "EventParameters": []}}]})";

// Frames of 1/8 s, exact in binary.
EngineOptions EighthSeconds() {
    EngineOptions options = test::QuietOptions();
    // Four steps add up to exactly 0.5 s; a step of 0.1 would gather rounding errors and could
    // move the frame in which a haptic ends.
    options.step = 0.125;
    return options;
}

// The `haptic` trace lines of an engine, by type.
class TraceCapture {
public:
    // The sink keeps a pointer to this object, so the capture must stay where it was built.
    // `types` is declared before the subscription, so it exists before the first record can arrive
    // and outlives the subscription.
    explicit TraceCapture(Engine& engine)
        : _subscription(engine.Tracing().AddSink([this](const TraceRecord& record) {
              if (record.type != "haptic") return;
              for (const auto& [name, value] : record.fields) {
                  // std::get throws if the field holds something other than a string, so a change
                  // of the field's type does not pass unnoticed.
                  if (name == "effect") types.push_back(std::get<std::string>(value));
              }
          })) {}

    std::vector<std::string> types;

private:
    Subscription _subscription;
};

class HapticsTest : public ::testing::Test {
protected:
    // The engine comes first because both captures are built from it, and it is destroyed after
    // them.
    Engine engine{EighthSeconds()};
    test::LogCapture logs{engine};
    TraceCapture trace{engine};
};

TEST_F(HapticsTest, EachNamedEffectIsLoggedTracedAndRecordedByItsName) {
    const std::vector<std::pair<HapticEffect, std::string>> effects = {
        {HapticEffect::Selection, "Selection"},     {HapticEffect::Success, "Success"},
        {HapticEffect::Warning, "Warning"},         {HapticEffect::Failure, "Failure"},
        {HapticEffect::LightImpact, "LightImpact"}, {HapticEffect::MediumImpact, "MediumImpact"},
        {HapticEffect::HeavyImpact, "HeavyImpact"}, {HapticEffect::RigidImpact, "RigidImpact"},
        {HapticEffect::SoftImpact, "SoftImpact"},
    };
    std::vector<std::string> expected;
    for (const auto& [effect, name] : effects) {
        // The three extra arguments come back in the last request as fallbackVibration false,
        // rumble true and controllerId 2.
        Haptics::PlayEffect(effect, false, true, 2);
        expected.push_back(name);
        EXPECT_TRUE(logs.Contains(LogType::Info, "Haptic " + name)) << name;
    }
    EXPECT_EQ(trace.types, expected);
    EXPECT_EQ(Haptics::PlayedTypes(), expected);
    ASSERT_EQ(Haptics::Requests().size(), effects.size());
    const Haptics::Request& last = Haptics::Requests().back();
    EXPECT_EQ(last.kind, Haptics::RequestKind::Effect);
    EXPECT_EQ(last.effect, HapticEffect::SoftImpact);
    EXPECT_FALSE(last.fallbackVibration);
    EXPECT_TRUE(last.rumble);
    EXPECT_EQ(last.controllerId, 2);
}

TEST_F(HapticsTest, OnlyTheLatestRequestsAreKeptWhileTheTraceHasEveryOne) {
    constexpr std::size_t kOlder = 5;
    for (std::size_t i = 0; i < kOlder; ++i) Haptics::PlayEffect(HapticEffect::LightImpact);
    for (std::size_t i = 0; i < Haptics::kKeptRequests - 1; ++i) Haptics::PlayEffect(HapticEffect::HeavyImpact);
    Haptics::PlayEffect(HapticEffect::Success);
    const auto& requests = Haptics::Requests();
    ASSERT_EQ(requests.size(), Haptics::kKeptRequests);
    EXPECT_TRUE(std::all_of(requests.begin(), requests.end() - 1,
                            [](const Haptics::Request& r) { return r.effect == HapticEffect::HeavyImpact; }));
    EXPECT_EQ(requests.back().effect, HapticEffect::Success);
    EXPECT_EQ(trace.types.size(), kOlder + Haptics::kKeptRequests);
    EXPECT_EQ(trace.types.front(), "LightImpact");
}

TEST_F(HapticsTest, NoneAndUnknownEffectsPlayNothing) {
    Haptics::PlayEffect(HapticEffect::None);
    // None is silent, while a number without an effect logs an error. Neither is recorded as a
    // request.
    Haptics::PlayEffect(static_cast<HapticEffect>(42));
    EXPECT_TRUE(Haptics::Requests().empty());
    EXPECT_TRUE(trace.types.empty());
    EXPECT_TRUE(logs.Contains(LogType::Error, "no effect numbered 42"));
}

TEST_F(HapticsTest, AnAdvancedPatternPlaysOnceInitialisedAndFallsBackBefore) {
    // The same call is made before and after Init: first it gives the HeavyImpact fallback, then
    // "advanced:Boing". Without a name the trace reads just "advanced".
    Haptics::PlayAdvanced(kPattern, HapticEffect::HeavyImpact, "Boing");
    Haptics::Init();
    Haptics::PlayAdvanced(kPattern, HapticEffect::HeavyImpact, "Boing");
    Haptics::PlayAdvanced(kPattern, HapticEffect::HeavyImpact);
    EXPECT_EQ(trace.types, (std::vector<std::string>{"HeavyImpact", "advanced:Boing", "advanced"}));
    EXPECT_TRUE(logs.Contains(LogType::Info, "advanced pattern Boing (2 events)"));
    // Falling back for want of Init is normal behaviour, not an error, and the request still
    // records the pattern's name.
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    const auto& requests = Haptics::Requests();
    ASSERT_EQ(requests.size(), 4u);  // the fallback, Init, the two patterns
    EXPECT_TRUE(requests[0].fellBack);
    EXPECT_EQ(requests[0].pattern, "Boing");
    EXPECT_EQ(requests[1].kind, Haptics::RequestKind::Init);
    EXPECT_FALSE(requests[2].fellBack);
    EXPECT_EQ(requests[2].kind, Haptics::RequestKind::Advanced);
}

TEST_F(HapticsTest, MalformedPatternTextLogsAnErrorAndPlaysTheFallback) {
    // Each text is paired with a part of the error it must cause. The first two are not complete
    // JSON; the others parse but have the wrong shape, down to a list entry that is not an object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "malformed JSON"},
        {"{\"Pattern\": [", "malformed JSON"},
        {"[1, 2]", "expected an object, found a list"},
        {"{\"Version\": 1}", "expected a list \"Pattern\""},
        {"{\"Pattern\": {\"Event\": {}}}", "expected a list \"Pattern\""},
        {"{\"Pattern\": [3]}", "expected objects, found a number"},
    };
    Haptics::Init();
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        // A capture for each case makes the count of 1 hold for that case alone; the shared trace
        // has to be cleared by hand.
        test::LogCapture caseLogs(engine);
        trace.types.clear();
        Haptics::PlayAdvanced(text, HapticEffect::MediumImpact, "Dice");
        EXPECT_EQ(trace.types, std::vector<std::string>{"MediumImpact"});
        EXPECT_EQ(caseLogs.Count(LogType::Error), 1);
        EXPECT_TRUE(caseLogs.Contains(LogType::Error, "the advanced pattern Dice is malformed"));
        EXPECT_TRUE(caseLogs.Contains(LogType::Error, problem));
        EXPECT_TRUE(Haptics::Requests().back().fellBack);
    }
    trace.types.clear();
    Haptics::PlayAdvanced("nonsense", HapticEffect::None, "Dice");  // a fallback of None plays nothing
    EXPECT_TRUE(trace.types.empty());
}

TEST_F(HapticsTest, ContinuousValuesAreClampedAndTheHapticLastsItsRealDuration) {
    struct Case {
        float intensity, sharpness, duration;
        float playedIntensity, playedSharpness, playedDuration;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Intensity and sharpness are held within 0 to 1, so 1.5 plays as 1 and -0.2 as 0. The
    // duration has a floor of 0 but may exceed 1. NaN becomes 0 in all three; as NaN equals
    // nothing, not even itself, the comparisons below would fail if it got through.
    const Case cases[] = {
        {0.4f, 0.6f, 1.0f, 0.4f, 0.6f, 1.0f},
        {1.5f, -0.2f, 2.0f, 1.0f, 0.0f, 2.0f},
        {nan, 1.0f, -3.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, nan, nan, 0.0f, 0.0f, 0.0f},
    };
    Haptics::Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intensity << " " << c.sharpness << " " << c.duration);
        Haptics::PlayContinuous(c.intensity, c.sharpness, c.duration);
        const Haptics::Request& played = Haptics::Requests().back();
        EXPECT_EQ(played.kind, Haptics::RequestKind::Continuous);
        EXPECT_EQ(played.intensity, c.playedIntensity);
        EXPECT_EQ(played.sharpness, c.playedSharpness);
        EXPECT_EQ(played.duration, c.playedDuration);
        EXPECT_EQ(played.type, "continuous");
    }

    engine.Clock().SetTimeScale(0.0f);  // real time runs on
    Haptics::PlayContinuous(1.0f, 1.0f, 0.5f);
    // Three frames make 0.375 s, short of the 0.5 s asked for; the fourth reaches 0.5 exactly and
    // ends the haptic.
    engine.RunFrames(3);
    EXPECT_TRUE(Haptics::IsContinuousPlaying());
    engine.Step();
    EXPECT_FALSE(Haptics::IsContinuousPlaying());

    // Five seconds are far from over and no frame runs in between, so only the stop call can end
    // this one.
    Haptics::PlayContinuous(1.0f, 1.0f, 5.0f);
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    EXPECT_EQ(trace.types.back(), "continuous-stop");
    EXPECT_TRUE(logs.Contains(LogType::Info, "Haptic continuous: intensity 1, sharpness 1, 5 s"));
}

TEST_F(HapticsTest, WithoutInitAContinuousHapticPlaysOnlyItsFallback) {
    // Both requests are recorded as fallen back, but only the first names a fallback, so the trace
    // holds a single effect.
    Haptics::PlayContinuous(1.0f, 1.0f, 1.0f, HapticEffect::Warning);
    Haptics::PlayContinuous(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(trace.types, std::vector<std::string>{"Warning"});
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    ASSERT_EQ(Haptics::Requests().size(), 2u);
    EXPECT_TRUE(Haptics::Requests()[0].fellBack);
    EXPECT_TRUE(Haptics::Requests()[1].fellBack);
}

TEST_F(HapticsTest, ReleaseStopsTheContinuousHapticAndInitAndReleaseRecordOncePerChange) {
    Haptics::Release();  // not initialised: nothing
    Haptics::Init();
    Haptics::Init();
    Haptics::PlayContinuous(1.0f, 1.0f, 10.0f);
    // Ends the running haptic without a "continuous-stop" record, unlike StopContinuous. The
    // second Release changes nothing, so it is not recorded.
    Haptics::Release();
    Haptics::Release();
    EXPECT_FALSE(Haptics::IsInitialized());
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    std::vector<Haptics::RequestKind> kinds;
    for (const auto& request : Haptics::Requests()) kinds.push_back(request.kind);
    EXPECT_EQ(kinds, (std::vector<Haptics::RequestKind>{Haptics::RequestKind::Init, Haptics::RequestKind::Continuous,
                                                        Haptics::RequestKind::Release}));
    EXPECT_EQ(trace.types, std::vector<std::string>{"continuous"});  // Init and Release are not traced
}

TEST_F(HapticsTest, RequestsRecordTheirFrameAndBelongToTheirEngine) {
    engine.RunFrames(2);
    Haptics::PlayEffect(HapticEffect::Success);
    EXPECT_EQ(Haptics::Requests().back().frame, 2);
    Haptics::Init();
    {
        // While this second engine lives, the static functions answer for it, with an empty list
        // and no Init. Once it is gone they answer for the fixture's engine again, whose two
        // requests, Success and Init, are still there.
        Engine other(test::QuietOptions());
        EXPECT_TRUE(Haptics::Requests().empty());
        EXPECT_FALSE(Haptics::IsInitialized());
    }
    EXPECT_EQ(Haptics::Requests().size(), 2u);
    Haptics::ClearRequests();
    EXPECT_TRUE(Haptics::Requests().empty());
}

}  // namespace
}  // namespace blush
