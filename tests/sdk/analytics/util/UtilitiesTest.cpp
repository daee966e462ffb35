/*
 * Checks the helpers that the SDK shares: custom JSON, language codes, signing, durations, time
 * zones, clock and connection, and file storage with JSON conversion. The pure conversions run on
 * tables of cases, while tests that need a clock, device, data folder or log build an SdkEngine
 * first. The last two tests follow a failed conversion to its end: with the SDK object present it
 * becomes an event in the request queue, and without it just a log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/records/RemoteConfigData.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

// The label appears in failure messages, so a failing row can be found without decoding its JSON.
struct CustomJsonCase {
    const char* label;
    CustomData bag;
    std::string json;
};

TEST(Utilities, BuildCustomJsonWritesEveryValueAsAnEscapedStringWithValidSeparators) {
    // Values become JSON strings whatever their type, with booleans spelled True and False and a
    // quiet NaN spelled NaN. An entry whose text is a null pointer is dropped together with its
    // separator. The cases put it first, between, last and alone, because each position could
    // leave a stray comma in its own way.
    const std::vector<CustomJsonCase> cases = {
        {"empty", CustomData(), "{}"},
        {"one integer", CustomData().AddObject("score", 12), R"({"score": "12"})"},
        {"two entries", CustomData().AddObject("score", 12).AddObject("name", "ana"),
         R"({"score": "12","name": "ana"})"},
        {"booleans", CustomData().AddObject("won", true).AddObject("lost", false), R"({"won": "True","lost": "False"})"},
        {"numbers",
         CustomData()
             .AddObject("f", 0.1f)
             .AddObject("d", 2.5)
             .AddObject("l", std::int64_t{-9007199254740993})
             .AddObject("nan", std::numeric_limits<double>::quiet_NaN()),
         R"({"f": "0.1","d": "2.5","l": "-9007199254740993","nan": "NaN"})"},
        {"characters", CustomData().AddObject("c", 'x').AddObject("e", U'\u00e9').AddObject("q", '"'),
         "{\"c\": \"x\",\"e\": \"\xC3\xA9\",\"q\": \"\\\"\"}"},
        {"escaped key and text", CustomData().AddObject("a\"b\\c", "line\nnext\ttab\x01"),
         R"({"a\"b\\c": "line\nnext\ttab\u0001"})"},
        {"missing text first", CustomData().AddObject("none", static_cast<const char*>(nullptr)).AddObject("a", 1),
         R"({"a": "1"})"},
        {"missing text between",
         CustomData().AddObject("a", 1).AddObject("none", static_cast<const char*>(nullptr)).AddObject("b", 2),
         R"({"a": "1","b": "2"})"},
        {"missing text last", CustomData().AddObject("a", 1).AddObject("none", static_cast<const char*>(nullptr)),
         R"({"a": "1"})"},
        {"only a missing text", CustomData().AddObject("none", static_cast<const char*>(nullptr)), "{}"},
    };
    for (const CustomJsonCase& c : cases) {
        const std::string json = Utilities::BuildCustomJson(c.bag);
        EXPECT_EQ(json, c.json) << c.label;
        rapidjson::Document parsed;
        parsed.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
        // These two checks end the test on failure, because the loop below may ask for the members
        // of an object alone.
        ASSERT_FALSE(parsed.HasParseError()) << c.label << ": " << json;
        ASSERT_TRUE(parsed.IsObject()) << c.label;
        for (const auto& member : parsed.GetObject()) EXPECT_TRUE(member.value.IsString()) << c.label;
    }
    // Counted out for {"score": "12"}: two braces, seven characters for the quoted key, a colon, a
    // space and four for the quoted value make 15.
    EXPECT_EQ(Utilities::BuildCustomJson(CustomData().AddObject("score", 12)).size(), 15u);
}

TEST(Utilities, CustomDataRefusesARepeatedKey) {
    CustomData bag;
    bag.AddObject("k", 1);
    EXPECT_THROW(bag.AddObject("k", 2), std::invalid_argument);
    // The refused call leaves the bag as it was, with the first value still in place.
    EXPECT_EQ(Utilities::BuildCustomJson(bag), R"({"k": "1"})");
}

TEST(Utilities, GetIsoCodeMapsEverySystemLanguage) {
    // The position in this list is the numeric value of the language, so the order matters. ZH
    // occurs three times, at 6, 40 and 41, and EN stands both for English at 10 and for Unknown at
    // 42.
    const std::vector<std::string> codes = {
        "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI", "FR",
        "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL", "PT", "RO",
        "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI", "ZH", "ZH", "EN",
    };
    // Unknown is the last value, so its number plus one is the length of the table. The check also
    // keeps the loop from passing over a language that was added without a code.
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(SystemLanguage::Unknown) + 1);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(Utilities::GetISOCODE(static_cast<SystemLanguage>(i)), codes[i]) << SystemLanguageName(static_cast<SystemLanguage>(i));
    }
    EXPECT_EQ(Utilities::GetISOCODE(SystemLanguage::Hebrew), "IW");
    EXPECT_EQ(Utilities::GetISOCODE(SystemLanguage::Indonesian), "IN");
    EXPECT_EQ(Utilities::GetISOCODE(SystemLanguage::Belarusian), "BY");
    EXPECT_EQ(Utilities::GetISOCODE(SystemLanguage::SerboCroatian), "SH");
    EXPECT_EQ(Utilities::GetISOCODE(SystemLanguage::Unknown), "EN");
    // These are the nearest values outside the range 0 to 42. They must throw and not fall back to
    // EN as Unknown does.
    for (int outside : {-1, 43}) {
        try {
            Utilities::GetISOCODE(static_cast<SystemLanguage>(outside));
            ADD_FAILURE() << outside << " was accepted";
        } catch (const std::out_of_range& error) {
            // The message has to begin with "lang", the name of the rejected argument.
            EXPECT_EQ(std::string(error.what()).rfind("lang", 0), 0u) << error.what();
        }
    }
}

struct HmacCase {
    int rfcCase;
    std::string key;
    std::string data;
    std::string hex;
};

// RFC 4231, test cases 1, 2, 3, 4, 6 and 7 (HMAC-SHA-256).
TEST(Utilities, SignStringMatchesThePublishedHmacSha256Vectors) {
    // The key consists of the byte values 1 to 25, not of digits.
    std::string key4;
    for (int i = 1; i <= 25; ++i) key4 += static_cast<char>(i);
    const std::vector<HmacCase> cases = {
        {1, std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {2, "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {3, std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {4, key4, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {6, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {7, std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const HmacCase& c : cases) {
        // The data comes first and the key second; both are strings, so the compiler would not
        // notice a swap. The 131-byte keys are longer than the 64-byte block of SHA-256 and so
        // cover the branch in which HMAC hashes the key first.
        EXPECT_EQ(Utilities::SignString(c.data, c.key), c.hex) << "RFC 4231 case " << c.rfcCase;
    }
    EXPECT_EQ(Utilities::SignString("", ""), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Utilities, RoundsDurationsToOneDecimalHalfToEven) {
    struct Case {
        std::int64_t elapsedMs;
        double seconds;
    };
    // 250, 1250 and 4250 ms are 0.25, 1.25 and 4.25 s, which binary fractions hold exactly, and
    // these ties go to the even digit: 0.2, 1.2 and 4.2. The values 0.05 and 3.45 have no exact
    // binary form, and the expected results are 0.1 and 3.5, so plain half-to-even arithmetic on
    // whole milliseconds would not pass this table.
    const std::vector<Case> cases = {
        {1234, 1.2}, {1250, 1.2}, {2500, 2.5}, {1350, 1.4}, {0, 0.0}, {50, 0.1}, {1249, 1.2},
        {1251, 1.3}, {3450, 3.5}, {250, 0.2}, {4250, 4.2}, {150, 0.2}, {61'000, 61.0}, {-1250, -1.2},
    };
    test::SdkEngine sdk;
    for (const Case& c : cases) {
        SessionData session;
        session.start_time = 1'000'000;
        // The case of -1250 ms puts the end before the start. The duration then comes out
        // negative, -1.2, and is not clamped to zero.
        session.AssignEndTimeAndDuration(1'000'000 + c.elapsedMs);
        EXPECT_EQ(session.end_time, 1'000'000 + c.elapsedMs);
        EXPECT_EQ(session.duration, c.seconds) << c.elapsedMs << " ms";
    }
}

TEST(Utilities, TimezoneOffsetTextIsASignedDuration) {
    // The sign is written once in front and the parts are taken from the magnitude: -12600 s are 3
    // hours and 30 minutes, hence -03:30:00. Zero has no sign, and -1 keeps its sign although
    // hours and minutes are zero.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "00:00:00"},        {10800, "03:00:00"},   {-18000, "-05:00:00"}, {19800, "05:30:00"},
        {-12600, "-03:30:00"}, {50400, "14:00:00"},   {20700, "05:45:00"},   {-1, "-00:00:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utilities::TimezoneOffsetText(seconds), text) << seconds;
}

TEST(Utilities, ClockAndConnectionComeFromTheEngine) {
    test::SdkEngine sdk;
    // The engine's clock stands at a fixed start until the test advances it, so exact milliseconds
    // can be expected: 1234 ms later the last digits read 601'234.
    EXPECT_EQ(Utilities::Timestamp(), 1'767'225'600'000);
    sdk.Clock().Advance(1234);
    EXPECT_EQ(Utilities::Timestamp(), 1'767'225'601'234);
    // The reference leads to the engine's own device profile. Changing it inside the loop shows
    // that ConnectionType looks at the current state on each call.
    DeviceProfile& device = sdk.engine->App().MutableDevice();
    const std::vector<std::pair<NetworkReachability, std::string>> cases = {
        {NetworkReachability::ReachableViaCarrierDataNetwork, "cellular"},
        {NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"},
        {NetworkReachability::NotReachable, "notReachable"},
    };
    for (const auto& [reachability, text] : cases) {
        device.internetReachability = reachability;
        EXPECT_EQ(Utilities::ConnectionType(), text);
    }
}

TEST(Utilities, ToLowerStringNamesEveryRequestType) {
    // The position is again the enum value, from init at 0 to test at 7.
    const std::vector<std::string> names = {"init", "session", "open", "progression", "event", "monitoring", "revenue", "test"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Utilities::ToLowerString(static_cast<RequestType>(i)), names[i]);
    // A value without a name gives its number as text and does not throw, unlike GetISOCODE.
    EXPECT_EQ(Utilities::ToLowerString(static_cast<RequestType>(9)), "9");
}

TEST(Utilities, FilesLiveInThePersistentDataFolderAndAreReplacedWhole) {
    test::SdkEngine sdk;
    const std::filesystem::path root = sdk.engine->Files().Root();
    EXPECT_FALSE(Utilities::IsFileExists("VESK_USER_DATA"));
    // A missing file is a normal outcome: reading gives no value, and the check below makes sure
    // that no error is logged.
    EXPECT_EQ(Utilities::ReadFromFile("VESK_USER_DATA"), std::nullopt);
    EXPECT_TRUE(sdk.Lines(LogType::Error).empty());

    // The longer text comes first, so a save that wrote over the old file without shortening it
    // would leave the rest of the first text behind "short".
    ASSERT_TRUE(Utilities::SaveToFile("VESK_USER_DATA", "a much longer first text"));
    ASSERT_TRUE(Utilities::SaveToFile("VESK_USER_DATA", "short"));
    EXPECT_TRUE(Utilities::IsFileExists("VESK_USER_DATA"));
    EXPECT_EQ(Utilities::ReadFromFile("VESK_USER_DATA"), "short");
    std::vector<std::string> names;
    // The names are collected from the real folder, which shows that completed saves leave no
    // temporary file behind.
    for (const auto& entry : std::filesystem::directory_iterator(root)) names.push_back(entry.path().filename().string());
    for (const std::string& name : names) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

    // A process killed in the middle of a save leaves its temporary file beside the old one,
    // which still reads whole; the next save replaces the old file all the same.
    {
        // The enclosing block closes the stream, which puts the bytes into the file before the
        // reads below.
        std::ofstream partial(root / ".VESK_USER_DATA.tmp.k1ll3d", std::ios::binary);
        partial << "{\"half";
    }
    EXPECT_EQ(Utilities::ReadFromFile("VESK_USER_DATA"), "short");
    ASSERT_TRUE(Utilities::SaveToFile("VESK_USER_DATA", "replacement"));
    EXPECT_EQ(Utilities::ReadFromFile("VESK_USER_DATA"), "replacement");

    EXPECT_TRUE(Utilities::DeleteFile("VESK_USER_DATA"));
    EXPECT_FALSE(Utilities::IsFileExists("VESK_USER_DATA"));
    // Deleting reports whether there was a file to remove, so the second call returns false.
    EXPECT_FALSE(Utilities::DeleteFile("VESK_USER_DATA"));
}

TEST(Utilities, JsonArraysRoundTripThroughTheWrapperRecord) {
    const std::vector<RemoteConfigData> settings = {{"a", "1"}, {"b", "x \"y\""}};
    // The two directions use different shapes: ToJsonArray writes an object with the list under
    // dataArray, while FromJsonArray expects the bare list. The output of one is therefore not
    // valid input for the other.
    const std::string json = Utilities::ToJsonArray(settings);
    EXPECT_EQ(json, R"({"dataArray":[{"key":"a","value":"1"},{"key":"b","value":"x \"y\""}]})");
    const auto back = Utilities::FromJsonArray<RemoteConfigData>(R"([{"key":"a","value":"1"},{"key":"b","value":"x \"y\""}])");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].value, "x \"y\"");
    std::string error;
    EXPECT_EQ(Utilities::FromJsonArray<RemoteConfigData>(R"({"key":"a"})", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // Put behind {"dataArray": and closed with a brace, this text would form a valid object with a
    // duplicate member. It must be refused, since the input has to end where its list ends.
    EXPECT_EQ(Utilities::FromJsonArray<RemoteConfigData>(R"([],"dataArray":[{"key":"a"}])"), std::nullopt);
    // An empty list is a success with no elements, which differs from the missing value returned
    // for bad input.
    EXPECT_EQ(Utilities::FromJsonArray<RemoteConfigData>("[]")->size(), 0u);
}

TEST(Utilities, TryJsonConvertByFileNameReportsUnreadableFilesAsAnEvent) {
    test::SdkEngine sdk;
    sdk.AddSdkObject();
    // The record starts out filled, so the test can see that a failed conversion clears it and
    // does not leave old data for the caller.
    std::optional<RemoteConfigData> record = RemoteConfigData{"stale", "stale"};
    EXPECT_FALSE(Utilities::TryJsonConvertByFileName("missing", record));
    EXPECT_FALSE(record.has_value());
    // A file that does not exist is not reported; the queue stays empty until a file is found
    // whose content cannot be read.
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());

    ASSERT_TRUE(Utilities::SaveToFile("good", R"({"value":"v","other":1})"));
    ASSERT_TRUE(Utilities::TryJsonConvertByFileName("good", record));
    // The file has no key, so that member keeps its default, and the unknown member is ignored.
    EXPECT_EQ(record->key, "");
    EXPECT_EQ(record->value, "v");

    // The text breaks off after a comma, so the file can be read but its JSON cannot be parsed.
    ASSERT_TRUE(Utilities::SaveToFile("bad", R"({"key":"k",)"));
    EXPECT_FALSE(Utilities::TryJsonConvertByFileName("bad", record));
    EXPECT_FALSE(record.has_value());
    ASSERT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);
    const VeskRequest& report = RequestQueueSystem::RequestQueue().front();
    EXPECT_EQ(report.requestType, RequestType::EVENT);
    // The message is nested two levels deep: the data of the request is the JSON of an EventData,
    // and its custom_data is again JSON as text. Each level is parsed in turn to reach the error.
    EventData body;
    std::string error;
    ASSERT_TRUE(FromJson(report.data, body, error)) << error;
    EXPECT_EQ(body.type, "json_convert_error");
    rapidjson::Document custom;
    custom.Parse(body.custom_data.c_str());
    ASSERT_TRUE(custom.IsObject()) << body.custom_data;
    ASSERT_TRUE(custom.HasMember("error"));
    EXPECT_NE(std::string(custom["error"].GetString()).find("malformed JSON at offset"), std::string::npos);
}

TEST(Utilities, TryJsonConvertByFileNameWithoutTheSdkObjectOnlyLogs) {
    test::SdkEngine sdk;
    ASSERT_TRUE(Utilities::SaveToFile("bad", "not json"));
    // AddSdkObject is left out here, so the same kind of failure puts nothing into the queue and
    // can be seen in the error log instead.
    std::optional<RemoteConfigData> record;
    EXPECT_FALSE(Utilities::TryJsonConvertByFileName("bad", record));
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
    EXPECT_TRUE(sdk.log.Contains(LogType::Error, "SDK object is missing"));
}

}  // namespace
}  // namespace blush
