/*
 * Exercises the static senders of the analytics SDK and the state they share: the current session,
 * the stored response, the first-open flag and the request queue. A test sends records, then
 * parses the queued bodies back and compares their type and payload, so nothing goes over a
 * network. Each SdkEngine starts with that state empty, and the simulated clock, device profile
 * and settings supply the values that end up in the records. Setup calls come before the sends
 * because a record takes its values when it is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/MonitoringData.h"
#include "sdk/analytics/records/RevenueData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

// The parts of a queued request that the tests compare, with the payload kept as raw JSON text so
// that its spacing and key order count too.
struct Sent {
    RequestType type;
    std::string kind;    // the body's type
    std::string detail;  // custom_data or log_data
};

// The request type picks the body to parse, since monitoring bodies keep their payload in log_data
// and the others in custom_data. A parse failure is reported, but the function still returns
// whatever was read, so a broken body may also fail the comparisons that follow.
Sent Read(const VeskRequest& request) {
    std::string error;
    if (request.requestType == RequestType::MONITORING) {
        MonitoringData<std::string> body;
        EXPECT_TRUE(FromJson(request.data, body, error)) << error;
        return {request.requestType, body.type, body.log_data};
    }
    EventData body;  // revenue bodies have the same fields
    EXPECT_TRUE(FromJson(request.data, body, error)) << error;
    return {request.requestType, body.type, body.custom_data};
}

TEST(VeskBase, SendersQueueTheirRequestsInOrderEvenBeforeInitialisation) {
    test::SdkEngine sdk;
    const CustomData bag = CustomData().AddObject("gold", 5).AddObject("vip", true);
    // Each sender is tried with a bag, with ready-made JSON or with no payload. Bag values are
    // written as text, so 5 becomes "5" and true becomes "True", while ready-made JSON passes
    // through untouched and a missing payload becomes an empty string. The lambdas refer to the
    // local bag, so they must run while it is alive.
    const std::vector<std::pair<std::function<void()>, Sent>> cases = {
        {[&] { VeskBase::Event("e1", &bag); }, {RequestType::EVENT, "e1", R"({"gold": "5","vip": "True"})"}},
        {[] { VeskBase::Event("e2"); }, {RequestType::EVENT, "e2", ""}},
        {[] { VeskBase::Event("e3", R"({"raw":1})"); }, {RequestType::EVENT, "e3", R"({"raw":1})"}},
        {[&] { VeskBase::RevenueEvent("r1", &bag); }, {RequestType::REVENUE, "r1", R"({"gold": "5","vip": "True"})"}},
        {[] { VeskBase::RevenueEvent("r2", "[1]"); }, {RequestType::REVENUE, "r2", "[1]"}},
        {[] { VeskBase::MonitoringData("m1", R"({"fps":12})"); }, {RequestType::MONITORING, "m1", R"({"fps":12})"}},
        {[&] { VeskBase::MonitoringData("m2", &bag); }, {RequestType::MONITORING, "m2", R"({"gold": "5","vip": "True"})"}},
        {[] { VeskBase::MonitoringData("m3"); }, {RequestType::MONITORING, "m3", ""}},
    };
    // Everything is sent before anything is checked, which lets entry i of the queue be matched
    // with case i.
    for (const auto& [send, expected] : cases) send();
    const auto& queue = RequestQueueSystem::RequestQueue();
    // Stops here on a size mismatch, because the loop below indexes the queue by the number of
    // cases.
    ASSERT_EQ(queue.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Sent sent = Read(queue[i]);
        const Sent& expected = cases[i].second;
        EXPECT_EQ(sent.type, expected.type) << i;
        EXPECT_EQ(sent.kind, expected.kind) << i;
        EXPECT_EQ(sent.detail, expected.detail) << i;
        EXPECT_EQ(queue[i].url, VeskRequest::GetRequestUrl(expected.type)) << i;
    }
    // Sending before initialisation warns once per call but still queues the record.
    EXPECT_EQ(sdk.Lines(LogType::Warning), std::vector<std::string>(cases.size(), "Vesk SDK isn't init!"));
}

TEST(VeskBase, RecordsOfOneSessionShareItsStartAsSessionId) {
    test::SdkEngine sdk;
    sdk.Clock().Advance(700);
    const std::int64_t start = VeskBase::CurrentSession().start_time;
    // The session starts when it is first asked for, not when the engine is built, so the 700 ms
    // advance is part of its start time.
    EXPECT_EQ(start, 1'767'225'600'700);
    EXPECT_EQ(VeskBase::CurrentSession().session_id, start);
    sdk.Clock().Advance(5000);
    VeskBase::Event("later");
    EventData body;
    std::string error;
    ASSERT_TRUE(FromJson(RequestQueueSystem::RequestQueue().back().data, body, error));
    EXPECT_EQ(body.session_id, start);
    // The creation date follows the clock while the session id stays at the start, so the two
    // differ by the 5000 ms in between.
    EXPECT_EQ(body.creation_date, start + 5000);

    VeskBase::SetCurrentSession(SessionData::CreateSessionData());
    EXPECT_EQ(VeskBase::CurrentSession().start_time, start + 5000);
}

TEST(VeskBase, StoredStateStartsEmptyInEveryEngine) {
    // The first run leaves a queued event and a set first-open flag behind, so the second run
    // fails if either outlives its engine.
    for (int run = 0; run < 2; ++run) {
        test::SdkEngine sdk;
        EXPECT_EQ(VeskBase::Response(), nullptr);
        EXPECT_FALSE(VeskBase::IsFirstOpen());
        EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
        EXPECT_FALSE(Vesk::IsInit());
        EXPECT_FALSE(Vesk::IsInitStarted());
        InitResponse response;
        response.user_id = "u";
        VeskBase::SetResponse(response);
        VeskBase::SetIsFirstOpen(true);
        VeskBase::Event("x");
        ASSERT_NE(VeskBase::Response(), nullptr);
        EXPECT_EQ(VeskBase::Response()->user_id, "u");
        // The user id is taken from the stored response at the time of sending, so the response
        // has to be set before the event.
        EXPECT_EQ(RequestQueueSystem::RequestQueue().front().userId, "u");
        VeskBase::SetResponse(std::nullopt);
        EXPECT_EQ(VeskBase::Response(), nullptr);
    }
}

TEST(VeskBase, AdMonitoringReportsOnlyWhenTheStoredResponseAsksForIt) {
    test::SdkEngine sdk;
    // There are two ways to stay silent: no stored response at all, as here, and a response whose
    // reporting flag has its default of false, as in the next call.
    VeskBase::AdMonitoringData("load_failed", "unit-1", "E3");
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
    InitResponse response;
    VeskBase::SetResponse(response);
    VeskBase::AdMonitoringData("load_failed", "unit-1", "E3");
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
    response.is_ad_callback_reporting_on = true;
    VeskBase::SetResponse(response);
    VeskBase::AdMonitoringData("load_failed", "unit-1", "E3");
    // The event name gets the prefix "ads_sdk_", and an empty or omitted argument leaves its key
    // out. With both omitted the payload is an empty object, not an empty string.
    VeskBase::AdMonitoringData("shown");
    VeskBase::AdMonitoringData("clicked", "", "E9");
    const auto& queue = RequestQueueSystem::RequestQueue();
    ASSERT_EQ(queue.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ads_sdk_load_failed", R"({"adUnitId": "unit-1","error": "E3"})"},
        {"ads_sdk_shown", "{}"},
        {"ads_sdk_clicked", R"({"error": "E9"})"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Sent sent = Read(queue[i]);
        EXPECT_EQ(sent.type, RequestType::MONITORING);
        EXPECT_EQ(sent.kind, expected[i].first);
        EXPECT_EQ(sent.detail, expected[i].second);
    }
}

TEST(VeskBase, MonitoringRecordsCarryTheBatteryAndThePlayerLevel) {
    test::SdkEngine sdk;
    DeviceProfile& device = sdk.engine->App().MutableDevice();
    // The percentage is cut off, not rounded: 0.555 gives 55. A negative level is not clamped
    // either, so -1 comes out as -100.
    const std::vector<std::tuple<float, BatteryStatus, std::int32_t, std::string>> cases = {
        {0.8f, BatteryStatus::Discharging, 80, "Discharging"},
        {0.555f, BatteryStatus::Charging, 55, "Charging"},
        {1.0f, BatteryStatus::Full, 100, "Full"},
        {0.0f, BatteryStatus::NotCharging, 0, "NotCharging"},
        {-1.0f, BatteryStatus::Unknown, -100, "Unknown"},
    };
    sdk.engine->Settings().SetInt("Vesk_Player_Game_Level", 6);
    for (const auto& [level, status, percent, name] : cases) {
        device.batteryLevel = level;
        device.batteryStatus = status;
        const auto record = MonitoringData<std::string>::CreateMonitoringData();
        EXPECT_EQ(record.battery_level, percent) << level;
        EXPECT_EQ(record.battery_status, name);
        EXPECT_EQ(record.level, 6);
        EXPECT_EQ(record.lowPowerModeEnabled, "");
    }
}

TEST(ProgressionTracker, ThePlayerLevelIsStoredAndStartsAtOne) {
    test::SdkEngine sdk;
    // With nothing stored the level reads as 1, not 0.
    EXPECT_EQ(ProgressionTracker::GetPlayerLevel(), 1);
    sdk.engine->Settings().SetInt("Vesk_Player_Game_Level", 12);
    EXPECT_EQ(ProgressionTracker::GetPlayerLevel(), 12);
    EXPECT_EQ(EventData::CreateEventData().level, 12);
    EXPECT_EQ(RevenueData::CreateRevenueData().level, 12);
}

TEST(Vesk, SendCustomEventNeedsTheSdkObject) {
    test::SdkEngine sdk;
    // Unlike the VeskBase senders, this one needs the SDK object in the scene; without it the
    // event is dropped with an error and nothing is queued.
    Vesk::SendCustomEvent("user_identity", R"({"a":1})");
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
    EXPECT_TRUE(sdk.log.Contains(LogType::Error, "SDK object is missing"));
    EXPECT_EQ(Vesk::Instance(), nullptr);

    Vesk* sdkObject = sdk.AddSdkObject();
    EXPECT_EQ(Vesk::Instance(), sdkObject);
    // Clears the earlier error so that the counts below cover just the two sends, each of which
    // gives two warnings.
    sdk.log.lines.clear();
    const CustomData bag = CustomData().AddObject("old_user_id", "a").AddObject("new_user_id", "b");
    Vesk::SendCustomEvent("user_identity", &bag);
    Vesk::SendCustomEvent("raw", R"({"a":1})");
    ASSERT_EQ(RequestQueueSystem::RequestQueue().size(), 2u);
    const Sent first = Read(RequestQueueSystem::RequestQueue()[0]);
    EXPECT_EQ(first.kind, "user_identity");
    EXPECT_EQ(first.detail, R"({"old_user_id": "a","new_user_id": "b"})");
    EXPECT_EQ(Read(RequestQueueSystem::RequestQueue()[1]).detail, R"({"a":1})");
    // The guard's warning, then the sender's.
    EXPECT_EQ(sdk.log.Count(LogType::Warning), 4);
    EXPECT_EQ(sdk.log.Count(LogType::Error), 0);

    // Instance must not keep pointing at the destroyed object, so it has to be null as soon as
    // this call returns.
    sdk.engine->Destroy(sdkObject->GetGameObject());
    EXPECT_EQ(Vesk::Instance(), nullptr);
}

}  // namespace
}  // namespace blush
