#include "sdk/analytics/bridge/HttpVeskPostTransport.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/bridge/BridgeTestSupport.h"
#include "tests/support/LoopbackServer.h"

namespace blush {
namespace {

using HttpVeskPosting = test::DesktopControllerRun;
using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

constexpr const char* kAppId = "pelluce-blush-android";
constexpr const char* kBody = R"({"platform":"android","user_id":"u-42","type":"level_up"})";

// A loopback port that nothing listens on: bound to find a free one, then closed. (A loopback
// server destroyed right after its construction may never see its stop, so none is used here.)
int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool found = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0) ::close(fd);
    if (!found) throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

TraceFields HttpLine(const std::string& url, std::int64_t status, std::int64_t bytes, std::int64_t tryCount) {
    return {{"url", url}, {"status", status}, {"bytes", bytes}, {"try", tryCount}};
}

TEST_F(HttpVeskPosting, APostReachesTheServerWithTheTwoHeadersAndItsBodyAndSuccessResponseArrives) {
    test::LoopbackServer server;
    server.SetDefaultReply({.status = 200, .body = R"({"ok":true})", .contentType = "application/json"});
    StartRun();
    const std::string url = server.Url("/dev/v1/event");

    VeskAndroidPlugin::VeskPost(url, kBody, kAppId, 2, 1'767'225'600'123);
    EXPECT_EQ(Outbox().size(), 1u);
    ASSERT_TRUE(StepUntilAnswers(1));

    EXPECT_EQ(scene->answers, std::vector<std::string>{R"(SuccessResponse({"ok":true}))"});
    EXPECT_EQ(outboxAtAnswer, std::vector<std::size_t>{1}) << "the entry is kept until its answer is delivered";
    EXPECT_TRUE(Outbox().empty()) << "and removed in the same message step";
    ASSERT_EQ(server.RequestCount(), 1u);
    const test::ReceivedRequest request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/dev/v1/event");
    EXPECT_EQ(request.body, kBody);
    EXPECT_EQ(request.HeaderNames(), (std::vector<std::string>{"content-length", "content-type", "host", "x-app-id"}));
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("x-app-id"), kAppId);
    ASSERT_EQ(httpTrace.size(), 1u);
    EXPECT_EQ(httpTrace[0].fields, HttpLine(url, 200, 11, 2));
}

TEST_F(HttpVeskPosting, AFailedPostIsAnsweredWithTheRebuiltRecord) {
    test::LoopbackServer server;
    server.SetReply("/dev/v1/progression", {.status = 500, .body = "try later"});
    const std::string refusingUrl = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/dev/v1/init";
    const struct {
        const char* name;
        std::string url;
        std::string body;
        RequestType type;
        const char* userId;
        std::int64_t status;
    } cases[] = {
        {"a server error", server.Url("/dev/v1/progression"), kBody, RequestType::PROGRESSION, "u-42", 500},
        {"a refused connection", refusingUrl, kBody, RequestType::INIT, "u-42", 0},
        {"no service address", "", "not a record", RequestType::TEST, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        VeskAndroidPlugin::VeskPost(c.url, c.body, kAppId, 4, 1'767'225'000'000);
        ASSERT_TRUE(StepUntilAnswers(1));

        VeskRequest expected;
        expected.url = c.url;
        expected.data = c.body;
        expected.tryCount = 4;
        expected.lastTryTS = 1'767'225'000'000;
        expected.userId = c.userId;
        expected.requestType = c.type;
        EXPECT_EQ(scene->answers, std::vector<std::string>{"FailedRequest(" + ToJson(expected) + ")"});
        EXPECT_EQ(outboxAtAnswer, std::vector<std::size_t>{1});
        EXPECT_TRUE(Outbox().empty());
        ASSERT_EQ(httpTrace.size(), 1u);
        EXPECT_EQ(httpTrace[0].fields, HttpLine(c.url, c.status, c.status == 500 ? 9 : 0, 4));
        EXPECT_TRUE(scene->logs.Contains(LogType::Warning, "answered FailedRequest"));
    }
    EXPECT_EQ(server.RequestCount(), 1u) << "each post is tried once; retrying is the SDK's queue's";
}

TEST(HttpVeskPostTransport, TheRebuiltRecordTakesItsTypeFromTheUrlsPathAndItsUserFromTheBody) {
    const struct {
        const char* url;
        const char* body;
        RequestType type;
        const char* userId;
    } cases[] = {
        {"https://api.vesk.example/dev/v1/revenue?x=/dev/v1/init#top", R"({"user_id":"u-1"})", RequestType::REVENUE, "u-1"},
        {"http://127.0.0.1:8080/dev/v1/session", R"({"a":{"user_id":"inner"},"user_id":"outer"})", RequestType::SESSION,
         "outer"},
        {"https://api.vesk.example/dev/v1/sessions", R"({"user_id":"u-1"})", RequestType::TEST, "u-1"},
        {"https://api.vesk.example", "{}", RequestType::TEST, ""},
        {"", "", RequestType::TEST, ""},
        {"https://api.vesk.example/dev/v1/monitoring", R"({"user_id":7})", RequestType::MONITORING, ""},
        {"https://api.vesk.example/dev/v1/open", R"({"user_id":"u-1")", RequestType::OPEN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const VeskRequest request = HttpVeskPostTransport::RebuildRequest({c.url, c.body, kAppId, 3, 99});
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.data, c.body);
        EXPECT_EQ(request.tryCount, 3);
        EXPECT_EQ(request.lastTryTS, 99);
        EXPECT_EQ(request.requestType, c.type);
        EXPECT_EQ(request.userId, c.userId);
    }
}

}  // namespace
}  // namespace blush
