#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/collector/UuidGenerator.h"
#include "sdk/analytics/records/InitResponse.h"
#include "tests/app/collector/CollectorTestSupport.h"

namespace blush::collector::test {
namespace {

struct EndpointCase {
    std::string name;
    RequestType type;
    std::string body;
    // What the store read from the body, besides the user id.
    std::function<void(const BodyFields&)> check;
};

std::vector<EndpointCase> EndpointCases() {
    InitData init = WithHead(InitData{}, "player-1");
    init.is_first_open = true;
    OpenData open = WithHead(OpenData{}, "player-1");
    open.user_id_player_pref = "player-1";
    return {
        {"Init", RequestType::INIT, ToJson(init),
         [](const BodyFields& f) { EXPECT_EQ(f.sessionId, 1767225600000); }},
        {"Session", RequestType::SESSION, Session("player-1", 1767225600000, 61.2),
         [](const BodyFields& f) { EXPECT_EQ(f.duration, 61.2); }},
        {"Open", RequestType::OPEN, ToJson(open),
         [](const BodyFields& f) { EXPECT_FALSE(f.type); }},
        {"Progression", RequestType::PROGRESSION,
         Progression("player-1", "level_completed", 3, 2, 12.3),
         [](const BodyFields& f) {
             EXPECT_EQ(f.type, "level_completed");
             EXPECT_EQ(f.level, 3);
             EXPECT_EQ(f.levelTryCount, 2);
             EXPECT_EQ(f.levelDuration, 12.3);
             EXPECT_EQ(f.customData, R"({"score": "87"})");
         }},
        {"Event", RequestType::EVENT, Event("player-1", "tutorial_done"),
         [](const BodyFields& f) { EXPECT_EQ(f.type, "tutorial_done"); }},
        {"FrameRate", RequestType::MONITORING, FrameRate("player-1", "critical_fps", 4, 12.5),
         [](const BodyFields& f) {
             EXPECT_EQ(f.type, "critical_fps");
             EXPECT_EQ(f.level, 4);
             EXPECT_EQ(f.fps, 12.5);
         }},
        {"ErrorReport", RequestType::MONITORING, ErrorReport("player-1", "Missing \"texture\"", 2),
         [](const BodyFields& f) { EXPECT_EQ(f.logString, "Missing \"texture\""); }},
        {"Revenue", RequestType::REVENUE, Revenue("player-1", "iap", "0.99", "EUR"),
         [](const BodyFields& f) {
             EXPECT_EQ(f.revenue, 0.99);
             EXPECT_EQ(f.currency, "EUR");
         }},
    };
}

void PrintTo(const EndpointCase& endpoint, std::ostream* out) {
    *out << endpoint.name;
}

class CollectorEndpoint : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(CollectorEndpoint, StoresTheSdkBodyOnceAndCountsAResend) {
    const EndpointCase& endpoint = GetParam();
    RunningCollector collector;
    const auto first = collector.Post(endpoint.type, endpoint.body);
    ASSERT_TRUE(first) << httplib::to_string(first.error());
    EXPECT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(first->get_header_value("Content-Type"), "application/json");
    if (endpoint.type != RequestType::INIT) {
        EXPECT_EQ(first->body, "{}");
    }

    const auto again = collector.Post(endpoint.type, endpoint.body);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    // A resent init is answered as the first copy was.
    EXPECT_EQ(again->body, first->body);

    const auto stored = collector.Stored();
    ASSERT_EQ(stored.size(), 1u);
    const StoredRequest& row = stored[0];
    EXPECT_EQ(row.request.endpoint, Utilities::ToLowerString(endpoint.type));
    EXPECT_EQ(row.request.appId, kApp);
    EXPECT_EQ(row.request.body, endpoint.body);
    EXPECT_EQ(row.request.answer, first->body);
    EXPECT_NE(row.request.headers.find(R"("x-app-id":"test-app")"), std::string::npos)
        << row.request.headers;
    EXPECT_NE(row.request.headers.find(R"("content-type":"application/json")"), std::string::npos);
    EXPECT_GT(row.request.receivedMs, 1700000000000);
    EXPECT_GE(row.lastReceivedMs, row.request.receivedMs);
    EXPECT_EQ(row.resends, 1);
    EXPECT_EQ(row.request.fields.userId, "player-1");
    endpoint.check(row.request.fields);
}

INSTANTIATE_TEST_SUITE_P(CollectorServer, CollectorEndpoint, ::testing::ValuesIn(EndpointCases()),
                         [](const auto& testCase) { return testCase.param.name; });

struct RefusedCase {
    std::string name;
    std::string method;
    std::string path;
    std::string app;
    std::string body;
    int status;
    std::string reason;  // a part of the answer's body
};

std::vector<RefusedCase> RefusedCases() {
    const std::string event = Event("player-1", "tap");
    return {
        {"UnknownPath", "POST", "/dev/v1/nothing", kApp, event, 404,
         "no endpoint at /dev/v1/nothing"},
        {"TrailingSlash", "POST", "/dev/v1/event/", kApp, event, 404, "/dev/v1/init"},
        {"TestHasNoPath", "POST", "/dev/v1/test", kApp, event, 404, "no endpoint"},
        {"Get", "GET", "/dev/v1/event", kApp, "", 405, "only POST"},
        {"Put", "PUT", "/dev/v1/init", kApp, event, 405, "only POST"},
        {"Delete", "DELETE", "/dev/v1/session", kApp, "", 405, "only POST"},
        {"NoAppId", "POST", "/dev/v1/event", "", event, 401, "no x-app-id"},
        {"UnknownAppId", "POST", "/dev/v1/event", "pelluce-blush-ios", event, 401,
         "unknown app id"},
        {"NotJson", "POST", "/dev/v1/event", kApp, "user_id=1", 400, "not JSON"},
        {"Empty", "POST", "/dev/v1/progression", kApp, "", 400, "not JSON"},
        {"List", "POST", "/dev/v1/event", kApp, "[1,2]", 400, "a list, expected a JSON object"},
        {"Text", "POST", "/dev/v1/event", kApp, "\"{}\"", 400, "a text"},
        {"TrailingWords", "POST", "/dev/v1/event", kApp, event + " {}", 400, "not JSON"},
        {"TruncatedObject", "POST", "/dev/v1/event", kApp, event.substr(0, event.size() / 2), 400,
         "not JSON"},
        {"MalformedUtf8", "POST", "/dev/v1/event", kApp, "{\"type\":\"\xC3\x28\"}", 400,
         "not JSON"},
        {"DeepNesting", "POST", "/dev/v1/event", kApp, "{\"a\":" + std::string(200000, '['), 400,
         "deeper than"},
    };
}

void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.name;
}

class CollectorRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CollectorRefusal, AnswersWithTheReasonAndStoresNothing) {
    const RefusedCase& refused = GetParam();
    RunningCollector collector;
    httplib::Client client("127.0.0.1", collector.Port());
    httplib::Headers headers;
    if (!refused.app.empty())
        headers.emplace("x-app-id", refused.app);
    const httplib::Result result = [&] {
        if (refused.method == "GET")
            return client.Get(refused.path, headers);
        if (refused.method == "PUT")
            return client.Put(refused.path, headers, refused.body, "application/json");
        if (refused.method == "DELETE")
            return client.Delete(refused.path, headers);
        return client.Post(refused.path, headers, refused.body, "application/json");
    }();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, refused.status);
    EXPECT_NE(result->body.find(refused.reason), std::string::npos) << result->body;
    if (refused.status == 405) {
        EXPECT_EQ(result->get_header_value("Allow"), "POST");
    }
    EXPECT_TRUE(collector.Stored().empty());
}

INSTANTIATE_TEST_SUITE_P(CollectorServer, CollectorRefusal, ::testing::ValuesIn(RefusedCases()),
                         [](const auto& testCase) { return testCase.param.name; });

// A body of exactly `size` bytes: an event whose custom data pads it.
std::string BodyOfSize(std::size_t size) {
    const std::string start = R"({"user_id":"player-1","type":"big","custom_data":")";
    const std::string end = "\"}";
    return start + std::string(size - start.size() - end.size(), 'x') + end;
}

TEST(CollectorServer, TakesABodyAtTheSizeLimitAndRefusesOneByteMore) {
    RunningCollector collector;
    const std::size_t limit = ServerOptions{}.maxBodyBytes;
    const auto over = collector.Post(RequestType::EVENT, BodyOfSize(limit + 1));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    EXPECT_NE(over->body.find("larger than 262144 bytes"), std::string::npos) << over->body;
    EXPECT_TRUE(collector.Stored().empty());

    const auto at = collector.Post(RequestType::EVENT, BodyOfSize(limit));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->status, 200);
    EXPECT_EQ(collector.Stored().size(), 1u);
}

// A raw connection to the collector, for clients that misbehave.
class RawConnection {
public:
    explicit RawConnection(int port) : _fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // Only a safety net, so that a server that never closes fails the test instead of hanging
        // it.
        timeval wait{60, 0};
        setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() { close(_fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Send(const std::string& text) {
        ASSERT_EQ(send(_fd, text.data(), text.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(text.size()));
    }

    // Everything the server sends until it closes the connection; false when it kept it open.
    bool ReadUntilClosed(std::string& received) {
        char buffer[4096];
        for (;;) {
            const ssize_t count = recv(_fd, buffer, sizeof buffer, 0);
            if (count == 0)
                return true;
            if (count < 0)
                return errno == ECONNRESET;
            received.append(buffer, static_cast<std::size_t>(count));
        }
    }

    bool connected = false;

private:
    int _fd;
};

TEST(CollectorServer, ATruncatedBodyOrASlowClientHoldsOnlyItsOwnConnection) {
    RunningCollector collector({}, std::chrono::milliseconds(300));
    const std::string event = Event("player-1", "tap");

    RawConnection truncated(collector.Port());
    ASSERT_TRUE(truncated.connected);
    truncated.Send(
        "POST /dev/v1/event HTTP/1.1\r\nHost: 127.0.0.1\r\nx-app-id: test-app\r\nContent-Length: " +
        std::to_string(event.size()) + "\r\n\r\n" + event.substr(0, 40));
    RawConnection slow(collector.Port());
    ASSERT_TRUE(slow.connected);
    slow.Send("POST /dev/v1/ev");

    // While both wait for bytes that never come, another client is served.
    const auto served = collector.Post(RequestType::EVENT, event);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);

    std::string answer;
    EXPECT_TRUE(truncated.ReadUntilClosed(answer))
        << "the server kept the truncated request's connection";
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    EXPECT_TRUE(slow.ReadUntilClosed(answer)) << "the server kept the slow client's connection";
    ASSERT_EQ(collector.Stored().size(), 1u);
    EXPECT_EQ(collector.Stored()[0].resends, 0);

    const auto next = collector.Post(RequestType::EVENT, Event("player-2", "tap"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

TEST(CollectorServer, InitGivesANewUserIdForAnEmptyOneAndKeepsAGivenOne) {
    RunningCollector collector;
    const auto answer = [&](const std::string& user, std::int64_t session) {
        const auto result =
            collector.Post(RequestType::INIT, ToJson(WithHead(InitData{}, user, session)));
        InitResponse response;
        std::string error;
        EXPECT_TRUE(result && result->status == 200);
        EXPECT_TRUE(result && FromJson(result->body, response, error)) << error;
        return response;
    };
    const InitResponse first = answer("", 1);
    const InitResponse second = answer("", 2);
    const InitResponse given = answer("player-7", 3);

    EXPECT_TRUE(UuidGenerator::IsUuidV4(first.user_id)) << first.user_id;
    EXPECT_TRUE(UuidGenerator::IsUuidV4(second.user_id)) << second.user_id;
    EXPECT_NE(first.user_id, second.user_id);
    EXPECT_EQ(given.user_id, "player-7");

    const CollectorConfig config = TestConfig();
    EXPECT_EQ(first.ab_test_id, config.abTestId);
    EXPECT_EQ(first.remote_config, config.remoteConfig);
    EXPECT_EQ(first.ad_config, config.adConfig);
    EXPECT_EQ(first.gdpr_content, "null");
    EXPECT_EQ(first.user_tag, "NOT_TAGGED");

    // An install is stored under the id it was given.
    const auto stored = collector.Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].request.fields.userId, first.user_id);
    EXPECT_EQ(stored[1].request.fields.userId, second.user_id);
    EXPECT_EQ(stored[2].request.fields.userId, "player-7");
}

TEST(CollectorServer, StoppingFinishesTheRequestBeingHandled) {
    // Answers wait ten minutes, unless the server stops.
    RunningCollector collector(FaultOptions{.delayMs = 600000});
    auto answered = std::async(std::launch::async,
                               [&] { return collector.Post(RequestType::EVENT, Event("p", "x")); });
    // Stored before it is answered: once it is there, the request is in its delay.
    while (collector.Stored().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    collector.Server().Stop();
    const auto result = answered.get();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(collector.Post(RequestType::EVENT, Event("p", "y")));
}

}  // namespace
}  // namespace blush::collector::test
