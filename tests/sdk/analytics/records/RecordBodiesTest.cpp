#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/reader.h>

#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/records/FPSData.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/LogData.h"
#include "sdk/analytics/records/MonitoringData.h"
#include "sdk/analytics/records/OpenData.h"
#include "sdk/analytics/records/ProgressionData.h"
#include "sdk/analytics/records/RevenueData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

// The order matters as well as the names, since the test compares it with the keys in the order
// they appear in the text.
const std::vector<std::string> kHead = {
    "platform",   "creation_date", "session_id",   "user_id",      "idfa",           "idfv",    "ab_test_id",
    "user_tag",   "geo_data",      "bundle_id",    "app_version",  "build_no",       "device_model",
    "os_version", "sdk_version",   "engine_version", "lang",       "timezone_offset", "connection_type", "api",
};

// The member names of the top-level object, in text order, as RapidJSON's reader sees them.
struct TopLevelKeys : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TopLevelKeys> {
    std::vector<std::string> keys;
    // Arrays count towards the depth as well as objects, so a key is at depth 1 only when it
    // belongs directly to the outermost object.
    int depth = 0;
    // The comma expression changes the depth and then yields true; a false result would make the
    // reader stop.
    bool StartObject() { return ++depth, true; }
    bool EndObject(rapidjson::SizeType) { return --depth, true; }
    bool StartArray() { return ++depth, true; }
    bool EndArray(rapidjson::SizeType) { return --depth, true; }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (depth == 1) keys.emplace_back(text, length);
        return true;
    }
};

// Invalid JSON or badly encoded text is reported as a failure, and the keys seen up to that point
// are still returned.
std::vector<std::string> KeysOf(const std::string& json) {
    TopLevelKeys handler;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(json.c_str());
    EXPECT_TRUE(reader.Parse<rapidjson::kParseValidateEncodingFlag>(stream, handler)) << json;
    return handler.keys;
}

// An engine at 2026-01-01T00:00:00Z, UTC+3, the fixed device profile.
test::SdkEngine FixedEngine() {
    EngineOptions options = test::WithServiceAddress();
    options.zoneOffsetSeconds = 3 * 3600;
    return test::SdkEngine(options);
}

// The values differ from the defaults of a new response, so a field that is not copied shows up in
// the comparisons.
InitResponse StoredResponse() {
    InitResponse response;
    response.user_id = "u-1";
    response.user_tag = "whale";
    response.geo_data = "{\"country\":\"TR\"}";
    response.ab_test_id = "ab-7";
    response.is_ad_callback_reporting_on = true;
    return response;
}

TEST(RecordBodies, AnEventBodyIsByteExactForKnownDeviceFactsAndClock) {
    test::SdkEngine sdk = FixedEngine();
    // Must come before the clock moves. Otherwise the session would start with the event, and
    // session_id would equal creation_date instead of lying 1500 ms before it.
    VeskBase::CurrentSession();  // the session starts at the epoch
    sdk.Clock().Advance(1500);
    VeskBase::SetResponse(StoredResponse());
    // These hooks fill idfa and build_no, which would otherwise be empty as in the fresh-install
    // test below.
    VeskBase::Native().advertisingId = [] { return std::string("ad-9"); };
    VeskBase::Native().buildNumber = [] { return std::string("42"); };
    sdk.engine->Settings().SetInt("Vesk_Player_Game_Level", 3);

    // The temporary bag lives until the end of this full statement, so its address is valid for
    // the duration of the call but must not be kept.
    VeskBase::Event("level_bonus", &CustomData().AddObject("score", 12));

    ASSERT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);
    const VeskRequest& request = RequestQueueSystem::RequestQueue().front();
    // The whole text is compared, so field order, spacing and escaping all count. The custom data
    // is a JSON text inside a string, hence its escaped quotes, and the score of 12 appears in it
    // as "12".
    EXPECT_EQ(request.data,
              R"({"platform":"android","creation_date":1767225601500,"session_id":1767225600000,"user_id":"u-1",)"
              R"("idfa":"ad-9","idfv":"0123456789abcdef0123456789abcdef","ab_test_id":"ab-7","user_tag":"whale",)"
              R"("geo_data":"{\"country\":\"TR\"}","bundle_id":"com.pelluce.blush","app_version":"0.1.0",)"
              R"j("build_no":"42","device_model":"Blush Test Device","os_version":"Linux 6.1 (test profile)",)j"
              R"("sdk_version":"v0.0.1","engine_version":"blush-engine 0.1","lang":"EN",)"
              R"("timezone_offset":"03:00:00","connection_type":"wifi","api":"v1-test-05",)"
              R"("type":"level_bonus","level":3,"custom_data":"{\"score\": \"12\"}"})");
    EXPECT_EQ(request.userId, "u-1");
    EXPECT_EQ(request.url, "https://api.vesk.pelluce.example/dev/v1/event");
    EXPECT_EQ(request.requestType, RequestType::EVENT);
    EXPECT_EQ(request.tryCount, 0);
    EXPECT_EQ(request.lastTryTS, 0);
}

TEST(RecordBodies, AZoneThatCannotBeQueriedLeavesTheOffsetEmptyWithItsMessage) {
    test::SdkEngine sdk = FixedEngine();
    sdk.Clock().SetZoneFailure("the local time zone cannot be read: no zone file");
    VeskBase::Event("level_bonus");
    ASSERT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);
    EXPECT_NE(RequestQueueSystem::RequestQueue().front().data.find(R"("timezone_offset":"",)"), std::string::npos);
    EXPECT_TRUE(sdk.log.Contains(LogType::Warning, "the local time zone cannot be read: no zone file"));
}

TEST(RecordBodies, AClosedSessionBodyIsByteExactOnAFreshInstall) {
    EngineOptions options = test::QuietOptions();
    // A negative offset with a half hour checks that the sign is written once in front: -19800
    // seconds becomes "-05:30:00".
    options.zoneOffsetSeconds = -(5 * 3600 + 30 * 60);
    test::SdkEngine sdk(options);
    sdk.engine->App().MutableDevice().internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    // Hebrew is written with the older language code "IW", not "HE".
    sdk.engine->App().MutableDevice().systemLanguage = SystemLanguage::Hebrew;
    SessionData session = SessionData::CreateSessionData();
    // The times are in milliseconds but the duration is in seconds with one decimal, so 1350 ms
    // becomes 1.4.
    session.AssignEndTimeAndDuration(session.start_time + 1350);
    EXPECT_EQ(ToJson(session),
              R"({"platform":"android","creation_date":1767225600000,"session_id":1767225600000,"user_id":"",)"
              R"("idfa":"","idfv":"0123456789abcdef0123456789abcdef","ab_test_id":"","user_tag":"NOT_TAGGED",)"
              R"("geo_data":"","bundle_id":"com.pelluce.blush","app_version":"0.1.0","build_no":"",)"
              R"j("device_model":"Blush Test Device","os_version":"Linux 6.1 (test profile)","sdk_version":"v0.0.1",)j"
              R"("engine_version":"blush-engine 0.1","lang":"IW","timezone_offset":"-05:30:00",)"
              R"("connection_type":"cellular","api":"v1-test-05","start_time":1767225600000,)"
              R"("end_time":1767225601350,"duration":1.4})");
}

// One record type: how to make its JSON, and what must follow the head. The names in ownFields
// check the order of the keys, while tail also checks their values and formatting.
struct BodyCase {
    const char* name;
    std::function<std::string()> make;
    std::vector<std::string> ownFields;
    std::string tail;  // the text after the head's 20 fields
};

TEST(RecordBodies, EveryBodyHasTheTwentyHeadFieldsFirstAndInOrder) {
    test::SdkEngine sdk = FixedEngine();
    VeskBase::SetResponse(StoredResponse());
    // Differs from the "u-1" of the stored response, so the test can tell the user id in the head
    // from the one read from the settings.
    sdk.engine->Settings().SetString("VESK_USER_ID", "u-0");
    sdk.engine->Settings().SetInt("Vesk_Player_Game_Level", 4);
    const std::vector<BodyCase> cases = {
        {"InitData", [] { return ToJson(InitData::CreateInitData(77)); },
         {"is_first_open", "is_ad_callback_reporting_on"},
         R"("is_first_open":false,"is_ad_callback_reporting_on":true})"},
        {"OpenData",
         [] {
             InitResponse fresh;
             fresh.ab_test_update = true;
             // The fresh response supplies ab_test_update only. It has no user id, yet the head
             // must still carry the "u-1" of the stored response.
             return ToJson(OpenData::CreateOpenData(77, InitData::CreateInitData(77), fresh));
         },
         {"is_first_open", "ab_test_update", "user_id_player_pref"},
         R"("is_first_open":false,"ab_test_update":true,"user_id_player_pref":"u-0"})"},
        {"SessionData", [] { return ToJson(SessionData::CreateSessionData()); },
         {"start_time", "end_time", "duration"}, R"("start_time":1767225600000,"end_time":0,"duration":0})"},
        {"ProgressionData",
         [] {
             ProgressionData data = ProgressionData::CreateProgressionData();
             data.type = "level_completed";
             data.level_try_count = 2;
             // A whole number loses its decimal part in the text, so 20.0 is written as 20.
             data.level_duration = 20.0;
             return ToJson(data);
         },
         {"type", "level", "level_try_count", "level_duration", "custom_data"},
         R"("type":"level_completed","level":4,"level_try_count":2,"level_duration":20,"custom_data":""})"},
        {"EventData", [] { return ToJson(EventData::CreateEventData()); }, {"type", "level", "custom_data"},
         R"("type":"","level":4,"custom_data":""})"},
        {"RevenueData", [] { return ToJson(RevenueData::CreateRevenueData()); }, {"type", "level", "custom_data"},
         R"("type":"","level":4,"custom_data":""})"},
        {"MonitoringData",
         [] {
             auto data = MonitoringData<std::string>::CreateMonitoringData();
             data.type = "critical_fps";
             // The FPS record is serialised first and then stored as text, so its quotes are
             // escaped in the outer body.
             data.log_data = ToJson(FPSData{12.5});
             return ToJson(data);
         },
         {"type", "battery_level", "battery_status", "lowPowerModeEnabled", "level", "log_data"},
         R"("type":"critical_fps","battery_level":80,"battery_status":"Discharging","lowPowerModeEnabled":"",)"
         R"("level":4,"log_data":"{\"fps\":12.5}"})"},
    };
    for (const BodyCase& c : cases) {
        const std::string json = c.make();
        // Works on a copy, because the names of each case are appended to the shared head.
        std::vector<std::string> expected = kHead;
        expected.insert(expected.end(), c.ownFields.begin(), c.ownFields.end());
        EXPECT_EQ(KeysOf(json), expected) << c.name;
        const std::string headEnd = R"("api":"v1-test-05",)";
        // The api field ends the head, so whatever follows its comma is the record's own part. The
        // assertion below keeps a failed search from being used as a position in substr.
        const std::size_t at = json.find(headEnd);
        ASSERT_NE(at, std::string::npos) << c.name;
        EXPECT_EQ(json.substr(at + headEnd.size()), c.tail) << c.name;
        EXPECT_NE(json.find(R"("user_id":"u-1")"), std::string::npos) << c.name;
    }
}

TEST(RecordBodies, InitDataSaysFirstOpenExactlyWhenNoResponseIsStored) {
    test::SdkEngine sdk = FixedEngine();
    // With no response stored this counts as a first open, and the argument becomes the session
    // id.
    const InitData fresh = InitData::CreateInitData(5);
    EXPECT_TRUE(fresh.is_first_open);
    EXPECT_FALSE(fresh.is_ad_callback_reporting_on);
    EXPECT_EQ(fresh.session_id, 5);
    EXPECT_EQ(fresh.user_tag, "NOT_TAGGED");
    EXPECT_TRUE(sdk.log.Contains(LogType::Info, "is_reporting_on False"));
    EXPECT_TRUE(sdk.log.Contains(LogType::Info, " Is First Open :True"));
    // Storing a response is the only change between the two records, so it alone accounts for the
    // different flags and tag.
    VeskBase::SetResponse(StoredResponse());
    const InitData returning = InitData::CreateInitData(5);
    EXPECT_FALSE(returning.is_first_open);
    EXPECT_TRUE(returning.is_ad_callback_reporting_on);
    EXPECT_EQ(returning.user_tag, "whale");
}

TEST(RecordBodies, HeadCopiesOfTheResponseTakeTheRightFields) {
    test::SdkEngine sdk = FixedEngine();
    const InitResponse response = StoredResponse();
    BaseData all;
    all.SetResponseData(response);
    EXPECT_EQ(std::vector<std::string>({all.ab_test_id, all.user_tag, all.user_id, all.geo_data}),
              std::vector<std::string>({"ab-7", "whale", "u-1", "{\"country\":\"TR\"}"}));
    BaseData user;
    // Copies just the user id and the geo data; the test id and tag keep their defaults.
    user.SetUserData(response);
    EXPECT_EQ(std::vector<std::string>({user.ab_test_id, user.user_tag, user.user_id, user.geo_data}),
              std::vector<std::string>({"", "NOT_TAGGED", "u-1", "{\"country\":\"TR\"}"}));
    // The build number stays at "-1" until it is looked up. With no hook set here the lookup
    // replaces it with an empty text.
    EXPECT_EQ(user.build_no, "-1");
    user.TrySetIdfaAndBuildNo();
    EXPECT_EQ(user.build_no, "");
}

TEST(RecordBodies, LogDataCarriesTheLineAndItsStackTrace) {
    // The quotes and the line break must come out escaped, or the record would not be valid JSON.
    LogData data{"Null reference \"x\"", "at A\nat B"};
    EXPECT_EQ(ToJson(data), R"({"log_string":"Null reference \"x\"","stack_trace":"at A\nat B"})");
}

}  // namespace
}  // namespace blush
