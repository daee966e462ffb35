#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/LevelEvent.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/ProgressionData.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

constexpr const char* kPlayerLevelKey = "Vesk_Player_Game_Level";

// Steps the engine's fixed frames for `seconds` of game time.
void Advance(test::SdkEngine& sdk, double seconds) {
    sdk.engine->RunFrames(static_cast<int>(std::lround(seconds / sdk.engine->Options().step)));
}

// The progression bodies queued so far, oldest first.
std::vector<ProgressionData> Reports() {
    std::vector<ProgressionData> reports;
    for (const VeskRequest& request : RequestQueueSystem::RequestQueue()) {
        EXPECT_EQ(request.requestType, RequestType::PROGRESSION);
        ProgressionData body;
        std::string error;
        EXPECT_TRUE(FromJson(request.data, body, error)) << error;
        reports.push_back(body);
    }
    return reports;
}

// "level_failed L1 T2": the type, player level and try count of each report.
std::vector<std::string> Summaries() {
    std::vector<std::string> summaries;
    for (const ProgressionData& report : Reports()) {
        summaries.push_back(report.type + " L" + std::to_string(report.level) + " T" +
                            std::to_string(report.level_try_count));
    }
    return summaries;
}

struct GuardCase {
    const char* name;
    std::vector<LevelEvent> events;  // half a second apart
    std::vector<std::string> reports;
    LevelEvent last;
    std::int32_t playerLevel;
    std::int32_t triesAtPlayerLevel;
};

using enum LevelEvent;
const GuardCase kGuardCases[] = {
    {"StartThenFail", {Start, Fail}, {"level_failed L1 T1"}, Fail, 1, 1},
    {"SecondStartIsRefused", {Start, Start, Complete}, {"level_completed L1 T1"}, Complete, 2, 0},
    {"OnlyStartFollowsAFail",
     {Start, Fail, Fail, Complete, Quit, Start, Quit},
     {"level_failed L1 T1", "level_quit L1 T2"},
     Quit, 1, 2},
    {"AnythingFollowsAQuit",
     {Start, Quit, Quit, Start, Complete},
     {"level_quit L1 T1", "level_quit L1 T1", "level_completed L1 T2"},
     Complete, 2, 0},
    {"CompletionFirstSendsNothingAndRefusesAFail", {Complete, Fail}, {}, Complete, 1, 0},
    {"EndsWithNoLevelPlayingSendNothing", {Quit, Fail, Complete}, {}, Fail, 1, 0},
    {"NextLevelAfterACompletion",
     {Start, Complete, Start, Fail},
     {"level_completed L1 T1", "level_failed L2 T1"},
     Fail, 2, 1},
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class ProgressionGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(ProgressionGuard, AcceptsOnlyWhatTheLastAcceptedEventAllows) {
    const GuardCase& c = GetParam();
    test::SdkEngine sdk;
    for (const LevelEvent event : c.events) {
        Advance(sdk, 0.5);
        VeskBase::HandleProgressionData(event);
    }
    EXPECT_EQ(Summaries(), c.reports);
    EXPECT_EQ(ProgressionTracker::LastPostedProgressionEvent(), c.last);
    EXPECT_EQ(ProgressionTracker::GetPlayerLevel(), c.playerLevel);
    EXPECT_EQ(ProgressionTracker::CurrentLevelTryCount(), c.triesAtPlayerLevel);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ProgressionGuard, ::testing::ValuesIn(kGuardCases),
                         [](const ::testing::TestParamInfo<GuardCase>& sequence) {
                             return std::string(sequence.param.name);
                         });

TEST(ProgressionTracker, TriesAreCountedPerPlayerLevelAndReportedWithIt) {
    test::SdkEngine sdk;
    sdk.engine->Settings().SetInt(kPlayerLevelKey, 3);
    for (const LevelEvent end : {Fail, Fail, Complete}) {
        Advance(sdk, 0.5);
        VeskBase::HandleProgressionData(Start);
        Advance(sdk, 3.0);
        VeskBase::HandleProgressionData(end);
    }
    EXPECT_EQ(Summaries(),
              (std::vector<std::string>{"level_failed L3 T1", "level_failed L3 T2", "level_completed L3 T3"}));
    for (const ProgressionData& report : Reports()) EXPECT_DOUBLE_EQ(report.level_duration, 3.0);
    EXPECT_EQ(sdk.engine->Settings().GetInt(kPlayerLevelKey), 4);
    EXPECT_EQ(sdk.engine->Settings().GetInt("Vesk_Player_Game_Level_3_Try_Count"), 3);
    EXPECT_EQ(ProgressionTracker::CurrentLevelTryCount(), 0);
}

TEST(ProgressionTracker, TimeAwayAfterAQuitIsLeftOutOfTheLevelDuration) {
    test::SdkEngine sdk;
    Advance(sdk, 1.0);
    VeskBase::HandleProgressionData(Start);
    Advance(sdk, 10.0);
    VeskBase::HandleProgressionData(Quit);
    EXPECT_TRUE(ProgressionTracker::IsLevelPlaying());
    Advance(sdk, 5.0);
    // What the SDK does when the focus comes back after a quit.
    ProgressionTracker::AddPausedDuration();
    ProgressionTracker::SetLevelPlaying(true);
    // A start after a quit counts a try but keeps the level's clock.
    VeskBase::HandleProgressionData(Start);
    Advance(sdk, 10.0);
    const CustomData bag = CustomData().AddObject("score", 12);
    VeskBase::HandleProgressionData(Complete, &bag);

    const std::vector<ProgressionData> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].type, "level_quit");
    EXPECT_DOUBLE_EQ(reports[0].level_duration, 10.0);
    EXPECT_EQ(reports[0].level_try_count, 1);
    EXPECT_EQ(reports[0].custom_data, "");
    EXPECT_EQ(reports[1].type, "level_completed");
    EXPECT_DOUBLE_EQ(reports[1].level_duration, 20.0);
    EXPECT_EQ(reports[1].level_try_count, 2);
    EXPECT_EQ(reports[1].custom_data, R"({"score": "12"})");
    std::vector<std::string> logged = sdk.Lines(LogType::Info);
    std::erase_if(logged, [](const std::string& line) { return !line.starts_with("level_"); });
    EXPECT_EQ(logged, (std::vector<std::string>{"level_quit", "level_completed"}));

    EXPECT_FALSE(ProgressionTracker::IsLevelPlaying());
    EXPECT_EQ(ProgressionTracker::CurrentLevelDuration(), 0.0);
    EXPECT_EQ(ProgressionTracker::LevelStartTime(), 0.0);
    EXPECT_EQ(ProgressionTracker::PausedLevelDuration(), 0.0);
}

TEST(ProgressionTracker, PlayerLevelRisesAtMostOnceInTwoSecondsOfGameTime) {
    EngineOptions options = test::QuietOptions();
    options.step = 0.25;  // exact in single precision, so the 2 s boundary is met exactly
    test::SdkEngine sdk(options);
    for (const double pause : {0.25, 1.0, 1.0, 1.75}) {
        Advance(sdk, pause);
        VeskBase::HandleProgressionData(Start);
        VeskBase::HandleProgressionData(Complete);
    }
    // Completions at 0.25 s (a raise), 1.25 s (too soon), 2.25 s (2 s after the raise, though 1 s
    // after the last completion) and 4 s (too soon again).
    EXPECT_EQ(Summaries(), (std::vector<std::string>{"level_completed L1 T1", "level_completed L2 T1",
                                                     "level_completed L2 T2", "level_completed L3 T1"}));
    EXPECT_EQ(ProgressionTracker::GetPlayerLevel(), 3);
    EXPECT_EQ(ProgressionTracker::LastLevelIncrementTime(), 2.25f);
}

TEST(ProgressionTracker, AnEventThatIsNoLevelEndThrowsOnceAccepted) {
    test::SdkEngine sdk;
    VeskBase::HandleProgressionData(Start);
    for (const LevelEvent event : {None, static_cast<LevelEvent>(9)}) {
        try {
            VeskBase::HandleProgressionData(event);
            ADD_FAILURE() << "no exception for " << static_cast<int>(event);
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()).rfind("eventType", 0), 0u) << error.what();
        }
    }
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
}

}  // namespace
}  // namespace blush
