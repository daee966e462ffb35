/*
 * Checks how the service's answer is read from JSON and written back. Reading is lenient: unknown
 * fields are skipped, missing ones keep their defaults, and mistyped ones are warned about without
 * failing the parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

TEST(InitResponse, ReadsAServiceBodyWithUnknownAndMissingFields) {
    test::SdkEngine sdk;
    InitResponse response;
    std::string error;
    // Some fields are texts that themselves hold JSON. Reading removes one level of escaping and
    // leaves the inner JSON as text, to be parsed separately.
    ASSERT_TRUE(FromJson(R"({
        "status": "ok",
        "user_id": "u-42",
        "geo_data": "{\"country\":\"DE\",\"city\":\"Köln\"}",
        "experiments": [{"id": 1, "arms": ["a", "b"]}, null],
        "remote_config": "[{\"key\":\"time_interval\",\"value\":\"30.5\"}]",
        "ab_test_update": true,
        "server_time": 1.767225600e12
    })",
                         response, error))
        << error;
    EXPECT_EQ(response.user_id, "u-42");
    // The tag is missing from the body, so it keeps its default, which is not empty like that of
    // the other texts.
    EXPECT_EQ(response.user_tag, "NOT_TAGGED");
    EXPECT_EQ(response.geo_data, "{\"country\":\"DE\",\"city\":\"Köln\"}");
    EXPECT_EQ(response.ab_test_id, "");
    EXPECT_EQ(response.remote_config, "[{\"key\":\"time_interval\",\"value\":\"30.5\"}]");
    EXPECT_EQ(response.ad_config, "");
    EXPECT_EQ(response.gdpr_content, "");
    EXPECT_TRUE(response.ab_test_update);
    EXPECT_FALSE(response.is_ad_callback_reporting_on);
    // Unknown fields, even nested ones, must be skipped without a warning.
    EXPECT_TRUE(sdk.Lines(LogType::Warning).empty());
}

TEST(InitResponse, AStoredResponseRoundTripsAndMistypedFieldsAreWarnedAbout) {
    test::SdkEngine sdk;
    InitResponse original;
    original.user_id = "u";
    original.user_tag = "tag";
    // This is a text of four letters, so it must be written in quotes and not as a JSON null.
    original.gdpr_content = "null";
    original.ad_config = R"({"network_ids":[]})";
    original.is_ad_callback_reporting_on = true;
    const std::string json = ToJson(original);
    EXPECT_EQ(json, R"({"user_id":"u","user_tag":"tag","geo_data":"","ab_test_id":"","remote_config":"",)"
                    R"("ad_config":"{\"network_ids\":[]}","gdpr_content":"null","ab_test_update":false,)"
                    R"("is_ad_callback_reporting_on":true})");
    InitResponse back;
    std::string error;
    ASSERT_TRUE(FromJson(json, back, error)) << error;
    // Comparing the rewritten text covers every serialised field at once.
    EXPECT_EQ(ToJson(back), json);

    InitResponse mistyped;
    // An explicit null differs from a missing field: it empties the tag, where leaving it out
    // would keep "NOT_TAGGED".
    ASSERT_TRUE(FromJson(R"({"user_id": 7, "ab_test_update": "yes", "user_tag": null})", mistyped, error));
    EXPECT_EQ(mistyped.user_id, "");
    EXPECT_EQ(mistyped.user_tag, "");
    EXPECT_FALSE(mistyped.ab_test_update);
    EXPECT_TRUE(sdk.log.Contains(LogType::Warning, "InitResponse: user_id: expected a text, got a number"));
    EXPECT_TRUE(sdk.log.Contains(LogType::Warning, "ab_test_update: expected true or false"));
}

}  // namespace
}  // namespace blush
