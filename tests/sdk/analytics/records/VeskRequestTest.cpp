#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/QueueData.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

// The whole name has to match once case is ignored: "events" and " init" with its leading space
// both fall back to OPEN. So does "test", although RequestType has a TEST value.
TEST(VeskRequest, GetTypeWithNameIgnoresLetterCaseAndFallsBackToOpen) {
    const std::vector<std::pair<std::string, RequestType>> cases = {
        {"INIT", RequestType::INIT},           {"session", RequestType::SESSION},
        {"Open", RequestType::OPEN},           {"progression", RequestType::PROGRESSION},
        {"PrOgReSsIoN", RequestType::PROGRESSION}, {"event", RequestType::EVENT},
        {"MONITORING", RequestType::MONITORING}, {"revenue", RequestType::REVENUE},
        {"test", RequestType::OPEN},           {"TEST", RequestType::OPEN},
        {"", RequestType::OPEN},               {"events", RequestType::OPEN},
        {" init", RequestType::OPEN},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(VeskRequest::GetTypeWithName(name), type) << '"' << name << '"';
}

TEST(VeskRequest, EndpointsLieBelowTheServiceBaseAddress) {
    test::SdkEngine sdk(test::WithServiceAddress());
    const std::vector<std::pair<RequestType, std::string>> cases = {
        {RequestType::INIT, "/dev/v1/init"},
        {RequestType::SESSION, "/dev/v1/session"},
        {RequestType::OPEN, "/dev/v1/open"},
        {RequestType::PROGRESSION, "/dev/v1/progression"},
        {RequestType::EVENT, "/dev/v1/event"},
        {RequestType::MONITORING, "/dev/v1/monitoring"},
        {RequestType::REVENUE, "/dev/v1/revenue"},
    };
    for (const auto& [type, path] : cases) {
        EXPECT_EQ(VeskRequest::GetRequestUrl(type), "https://api.vesk.pelluce.example" + path);
    }
    for (int outside : {7, 8, -1}) EXPECT_EQ(VeskRequest::GetRequestUrl(static_cast<RequestType>(outside)), "");
    EventData body;
    EXPECT_EQ(VeskRequest(RequestType::TEST, body).url, "");
}

TEST(VeskRequest, CopiesTheBodysUserIdAndRecreatesItsUrl) {
    test::SdkEngine sdk(test::WithServiceAddress());
    EventData body;
    body.user_id = "u-5";
    body.type = "t";
    VeskRequest request(RequestType::PROGRESSION, body);
    EXPECT_EQ(request.userId, "u-5");
    EXPECT_EQ(request.data, ToJson(body));
    request.url = "https://stale.example/old";
    request.requestType = RequestType::REVENUE;
    request.ReCreateUrl();
    EXPECT_EQ(request.url, "https://api.vesk.pelluce.example/dev/v1/revenue");
}

TEST(QueueData, TheQueueFileRoundTripsEveryRequestExactly) {
    test::SdkEngine sdk(test::WithServiceAddress());
    sdk.AddSdkObject();
    QueueData saved;
    for (int i = 0; i < 3; ++i) {
        EventData body = EventData::CreateEventData();
        body.user_id = i == 1 ? "" : "u-" + std::to_string(i);
        body.type = "event \"" + std::to_string(i) + "\"";
        body.custom_data = Utilities::BuildCustomJson(CustomData().AddObject("i", i).AddObject("text", "a\\b\nc"));
        VeskRequest request(i == 2 ? RequestType::MONITORING : RequestType::EVENT, body);
        request.tryCount = i * 3;
        request.lastTryTS = 1'767'225'600'000 + i;
        saved.queue.push_back(request);
    }
    const std::string json = ToJson(saved);
    ASSERT_TRUE(Utilities::SaveToFile("VESK_REQUEST_QUEUE", json));
    EXPECT_EQ(json.rfind(R"({"queue":[{"url":"https://api.vesk.pelluce.example/dev/v1/event","data":"{\"platform\":)", 0), 0u);

    std::optional<QueueData> loaded;
    ASSERT_TRUE(Utilities::TryJsonConvertByFileName("VESK_REQUEST_QUEUE", loaded));
    ASSERT_EQ(loaded->queue.size(), saved.queue.size());
    for (std::size_t i = 0; i < saved.queue.size(); ++i) {
        const VeskRequest& a = saved.queue[i];
        const VeskRequest& b = loaded->queue[i];
        EXPECT_EQ(b.url, a.url);
        EXPECT_EQ(b.data, a.data);
        EXPECT_EQ(b.tryCount, a.tryCount);
        EXPECT_EQ(b.lastTryTS, a.lastTryTS);
        EXPECT_EQ(b.userId, a.userId);
        EXPECT_EQ(b.requestType, a.requestType);
    }
    EXPECT_EQ(ToJson(*loaded), json);
}

TEST(QueueData, ARequestWithoutItsTypeOrUserReadsBackAsAnAnonymousInit) {
    test::SdkEngine sdk(test::WithServiceAddress());
    QueueData loaded;
    std::string error;
    ASSERT_TRUE(FromJson(R"({"queue":[{"url":"https://old.example/dev/v1/event","data":"{}","extra":1}],"v":2})", loaded, error))
        << error;
    ASSERT_EQ(loaded.queue.size(), 1u);
    EXPECT_EQ(loaded.queue[0].requestType, RequestType::INIT);
    EXPECT_EQ(loaded.queue[0].userId, "");
    loaded.queue[0].ReCreateUrl();
    EXPECT_EQ(loaded.queue[0].url, "https://api.vesk.pelluce.example/dev/v1/init");
}

}  // namespace
}  // namespace blush
