#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/LevelEvent.h"
#include "sdk/analytics/core/MonitoringSystem.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/FPSData.h"
#include "sdk/analytics/records/MonitoringData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

using enum LevelEvent;

// Plays frames at `fps` for `seconds`, sampling the frame rate each frame as the SDK component
// does.
void Play(test::SdkEngine& sdk, double fps, double seconds) {
    dynamic_cast<SimulatedClock&>(sdk.engine->Frames()).SetStep(1.0 / fps);
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * fps)));
    for (int i = 0; i < frames; ++i) {
        sdk.engine->Step();
        MonitoringSystem::RecordFPS();
    }
}

// What the SDK does for a level event.
void Send(LevelEvent event) {
    VeskBase::HandleProgressionData(event);
    VeskBase::HandleMonitoringData(event);
}

// Starts a level in a frame at rates[0], then plays one sample period at each further rate
// (the first half a period longer, so no sample falls on a period's boundary).
void PlayLevel(test::SdkEngine& sdk, const std::vector<double>& rates) {
    Play(sdk, rates.front(), 0.0);
    Send(Start);
    for (std::size_t i = 1; i < rates.size(); ++i) Play(sdk, rates[i], i == 1 ? 2.5 : 2.0);
}

struct Report {
    std::string type;
    double fps = 0.0;
    std::int32_t level = 0;
    std::string logData;
};

std::vector<Report> MonitoringReports() {
    std::vector<Report> reports;
    for (const VeskRequest& request : RequestQueueSystem::RequestQueue()) {
        if (request.requestType != RequestType::MONITORING) continue;
        MonitoringData<std::string> body;
        FPSData fps;
        std::string error;
        EXPECT_TRUE(FromJson(request.data, body, error)) << error;
        EXPECT_TRUE(FromJson(body.log_data, fps, error)) << error;
        reports.push_back({body.type, fps.fps, body.level, body.log_data});
    }
    return reports;
}

bool Stored(test::SdkEngine& sdk, const std::string& key) { return sdk.engine->Settings().HasKey(key); }

struct AverageCase {
    std::vector<double> rates;  // the frame rate of each sample period
    std::optional<double> lowAverage;
};

TEST(MonitoringSystem, ALowAverageIsReportedOncePerPlayerLevel) {
    const std::vector<AverageCase> cases = {
        {{40, 20, 25}, 28.3},
        {{40, 20}, std::nullopt},  // exactly 30 is not low
        {{20}, 20.0},              // the start's sample alone
    };
    for (const AverageCase& c : cases) {
        SCOPED_TRACE(c.rates.size());
        test::SdkEngine sdk;
        PlayLevel(sdk, c.rates);
        EXPECT_EQ(MonitoringSystem::fpsRecords(), c.rates);
        EXPECT_TRUE(MonitoringSystem::isRecordFPSOn());
        const float start = static_cast<float>(ProgressionTracker::LevelStartTime());
        EXPECT_FLOAT_EQ(MonitoringSystem::nextFpsRecordTime(), start + 2.0f * static_cast<float>(c.rates.size()));
        Send(Fail);
        EXPECT_FALSE(MonitoringSystem::isRecordFPSOn());
        EXPECT_TRUE(MonitoringSystem::fpsRecords().empty());

        // A second level at the same player level reports nothing.
        PlayLevel(sdk, c.rates);
        Send(Fail);
        const std::vector<Report> reports = MonitoringReports();
        ASSERT_EQ(reports.size(), c.lowAverage ? 1u : 0u);
        EXPECT_EQ(Stored(sdk, "low_avg_fps_1_reported"), c.lowAverage.has_value());
        if (!c.lowAverage) continue;
        EXPECT_EQ(reports[0].type, "low_avg_fps");
        EXPECT_DOUBLE_EQ(reports[0].fps, *c.lowAverage);
        EXPECT_EQ(reports[0].level, 1);
    }
}

TEST(MonitoringSystem, TheAverageGoesOutAsFpsData) {
    test::SdkEngine sdk;
    PlayLevel(sdk, {40, 20, 25});
    Send(Quit);
    const std::vector<Report> reports = MonitoringReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].logData, R"({"fps":28.3})");
}

TEST(MonitoringSystem, AFrameAtOrBelowFifteenFpsIsCritical) {
    const std::vector<std::pair<double, std::optional<double>>> cases = {
        {10.0, 10.0}, {15.0, 15.0}, {16.0, std::nullopt}, {60.0, std::nullopt}};
    for (const auto& [fps, critical] : cases) {
        SCOPED_TRACE(fps);
        test::SdkEngine sdk;
        PlayLevel(sdk, {fps, fps});
        const std::vector<Report> reports = MonitoringReports();
        ASSERT_EQ(reports.size(), critical ? 1u : 0u);
        EXPECT_EQ(Stored(sdk, "critical_fps_1_reported"), critical.has_value());
        if (!critical) continue;
        EXPECT_EQ(reports[0].type, "critical_fps");
        EXPECT_DOUBLE_EQ(reports[0].fps, *critical);
    }
}

TEST(MonitoringSystem, ReportsOfACompletionBelongToTheRaisedPlayerLevel) {
    test::SdkEngine sdk;
    PlayLevel(sdk, {10, 10});
    Send(Fail);
    PlayLevel(sdk, {10, 10});
    Send(Complete);
    PlayLevel(sdk, {10});
    const std::vector<Report> reports = MonitoringReports();
    ASSERT_EQ(reports.size(), 3u);
    // Level 1: slow frames once, its low average once; the completion's average is level 2's.
    EXPECT_EQ(reports[0].type, "critical_fps");
    EXPECT_EQ(reports[0].level, 1);
    EXPECT_EQ(reports[1].type, "low_avg_fps");
    EXPECT_EQ(reports[1].level, 1);
    EXPECT_EQ(reports[2].type, "low_avg_fps");
    EXPECT_EQ(reports[2].level, 2);
    EXPECT_TRUE(Stored(sdk, "low_avg_fps_2_reported"));
    // Level 2 has its own critical report.
    Play(sdk, 10, 1.0);
    const std::vector<Report> later = MonitoringReports();
    ASSERT_EQ(later.size(), 4u);
    EXPECT_EQ(later[3].type, "critical_fps");
    EXPECT_EQ(later[3].level, 2);
    EXPECT_TRUE(Stored(sdk, "critical_fps_2_reported"));
}

TEST(MonitoringSystem, AFrameOfZeroDurationGivesNoSample) {
    test::SdkEngine sdk;  // no frame has run yet
    Send(Start);
    MonitoringSystem::RecordFPS();
    EXPECT_TRUE(MonitoringSystem::fpsRecords().empty());
    EXPECT_TRUE(MonitoringSystem::isRecordFPSOn());
    // Without samples a level end reports nothing and leaves the sampling as it was.
    Send(Quit);
    EXPECT_TRUE(MonitoringSystem::isRecordFPSOn());
    EXPECT_TRUE(MonitoringReports().empty());
}

TEST(MonitoringSystem, AnEventThatIsNoLevelStartOrEndThrows) {
    test::SdkEngine sdk;
    PlayLevel(sdk, {10});
    for (const LevelEvent event : {None, static_cast<LevelEvent>(-1)}) {
        try {
            VeskBase::HandleMonitoringData(event);
            ADD_FAILURE() << "no exception for " << static_cast<int>(event);
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()).rfind("eventType", 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(MonitoringSystem::fpsRecords(), std::vector<double>{10.0});
}

}  // namespace
}  // namespace blush
