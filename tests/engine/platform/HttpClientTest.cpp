// The HTTP client against a real server on loopback: results by status, failures without a
// response, the exact request on the wire, the size cap, refused addresses, delivery in the
// message step, redirects left unfollowed, a server that never answers, the trace line,
// cancellation at teardown and the blocking Perform. TLS is in HttpClientTlsTest.cpp.
#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/engine/platform/HttpTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::CannedReply;
using test::LoopbackServer;
using test::StepUntilDone;

// Long enough that an exchange still waiting for it at teardown shows the test hanging.
constexpr double kForever = 600.0;

HttpRequest Request(std::string url, std::string method = "POST", std::string body = {}) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

// A loopback port whose connections the kernel completes (it listens) and nobody ever reads or
// answers.
class SilentPort {
public:
    SilentPort() : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (_socket < 0 || bind(_socket, generic, length) != 0 || listen(_socket, 16) != 0 ||
            getsockname(_socket, generic, &length) != 0) {
            throw std::runtime_error("no loopback port to stay silent on");
        }
        _port = ntohs(address.sin_port);
    }
    ~SilentPort() { close(_socket); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int Port() const { return _port; }

private:
    int _socket;
    int _port = 0;
};

// A loopback port that refuses connections: bound, never listening.
class RefusingPort {
public:
    RefusingPort() : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (_socket < 0 || bind(_socket, generic, length) != 0 ||
            getsockname(_socket, generic, &length) != 0) {
            throw std::runtime_error("no loopback port to refuse connections on");
        }
        _port = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(_socket); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    int _socket;
    int _port = 0;
};

class HttpClientTest : public testing::Test {
protected:
    std::shared_ptr<HttpExchange> SendAndWait(HttpRequest request) {
        auto exchange = engine.Http().Send(std::move(request));
        EXPECT_TRUE(StepUntilDone(engine, *exchange)) << exchange->Request().url;
        return exchange;
    }

    LoopbackServer server;  // before the engine, whose client goes first
    Engine engine{test::QuietOptions()};
};

TEST_F(HttpClientTest, AResponseIsTakenByItsStatusAndRedirectsAreNotFollowed) {
    struct Case {
        std::string path;
        CannedReply reply;
        HttpResult result;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"/ok", {.status = 200, .body = "hello"}, HttpResult::Success, ""},
        {"/created", {.status = 201}, HttpResult::Success, ""},
        {"/moved",
         {.status = 302, .body = "see there", .headers = {{"Location", "/elsewhere"}}},
         HttpResult::Success,
         ""},
        {"/missing",
         {.status = 404, .body = "no such thing"},
         HttpResult::ProtocolError,
         "HTTP status 404"},
        {"/broken",
         {.status = 500, .body = "{\"error\":1}"},
         HttpResult::ProtocolError,
         "HTTP status 500"},
    };
    test::LogCapture log(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.SetReply(c.path, c.reply);
        const auto exchange = SendAndWait(Request(server.Url(c.path), "POST", "x"));
        const HttpResponse& response = exchange->Response();
        EXPECT_EQ(response.result, c.result)
            << HttpResultName(response.result) << ": " << response.error;
        EXPECT_EQ(response.responseCode, c.reply.status);
        EXPECT_EQ(response.body, c.reply.body);
        EXPECT_EQ(response.error, c.error);
    }
    std::vector<std::string> paths;
    for (const auto& request : server.Requests())
        paths.push_back(request.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/ok", "/created", "/moved", "/missing", "/broken"}));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains(LogType::Warning, server.Url("/missing")));
}

TEST_F(HttpClientTest, NoResponseIsAConnectionError) {
    const RefusingPort refusing;
    server.SetReply("/slow", {.body = "late", .delaySeconds = kForever});
    HttpRequest slow = Request(server.Url("/slow"));
    slow.timeoutSeconds = 0.3;
    for (const HttpRequest& request : {Request(refusing.Url()), slow}) {
        SCOPED_TRACE(request.url);
        const auto exchange = SendAndWait(request);
        const HttpResponse& response = exchange->Response();
        EXPECT_EQ(response.result, HttpResult::ConnectionError);
        EXPECT_EQ(response.responseCode, 0);
        EXPECT_FALSE(response.error.empty());
        EXPECT_EQ(response.body, "");
    }
}

TEST_F(HttpClientTest, TheHeadersSentAreTheGivenOnesAndWhatHttpNeeds) {
    struct Case {
        std::string method;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::vector<std::string> received;  // lower-cased, sorted
    };
    const std::vector<Case> cases = {
        {"POST", "{\"a\":1}", {}, {"content-length", "host"}},
        {"POST",
         "{\"a\":1}",
         {{"X-Api-Key", "k1"}, {"Content-Type", "application/json"}},
         {"content-length", "content-type", "host", "x-api-key"}},
        {"POST",
         std::string(2 << 20, 'b'),
         {},
         {"content-length", "host"}},  // past libcurl's "Expect" threshold
        {"POST", "", {}, {"content-length", "host"}},
        {"PUT", "x", {{"Accept", "text/plain"}}, {"accept", "content-length", "host"}},
        {"GET", "", {}, {"host"}},
        {"DELETE", "", {{"Authorization", "Bearer t"}}, {"authorization", "host"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " with " + std::to_string(c.headers.size()) + " headers, " +
                     std::to_string(c.body.size()) + " bytes");
        server.ClearRequests();
        HttpRequest request = Request(server.Url("/h?q=1"), c.method, c.body);
        request.headers = c.headers;
        const auto exchange = SendAndWait(request);
        EXPECT_EQ(exchange->Response().result, HttpResult::Success) << exchange->Response().error;
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const test::ReceivedRequest& received = requests[0];
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.path, "/h");
        EXPECT_EQ(received.query, "q=1");
        EXPECT_EQ(received.body, c.body);
        std::vector<std::string> names = received.HeaderNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.received);
        for (const auto& [name, value] : c.headers)
            EXPECT_EQ(received.Header(name), value) << name;
        if (received.HasHeader("Content-Length")) {
            EXPECT_EQ(received.Header("Content-Length"), std::to_string(c.body.size()));
        }
        EXPECT_EQ(received.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
    }
}

TEST_F(HttpClientTest, AResponseBodyPastTheCapIsADataProcessingError) {
    struct Case {
        std::size_t size;
        bool chunked;  // without a Content-Length, the cap is found while reading
        HttpResult result;
    };
    for (const Case& c :
         {Case{10, false, HttpResult::Success}, Case{11, false, HttpResult::DataProcessingError},
          Case{10, true, HttpResult::Success}, Case{11, true, HttpResult::DataProcessingError},
          Case{100'000, true, HttpResult::DataProcessingError}}) {
        SCOPED_TRACE(std::to_string(c.size) + (c.chunked ? " bytes in chunks" : " bytes"));
        server.SetReply("/big", {.body = std::string(c.size, 'z'), .chunked = c.chunked});
        HttpRequest request = Request(server.Url("/big"), "GET");
        request.maxResponseBytes = 10;
        const auto exchange = SendAndWait(request);
        const HttpResponse& response = exchange->Response();
        EXPECT_EQ(response.result, c.result);
        if (c.result == HttpResult::Success) {
            EXPECT_EQ(response.body, std::string(c.size, 'z'));
        } else {
            EXPECT_EQ(response.error, "response larger than 10 bytes");
            EXPECT_EQ(response.body, "");
        }
    }
}

TEST(HttpUrlAllowed, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
    const std::vector<std::string> allowed = {
        "https://example.com/v1/events?k=v",
        "HTTPS://Example.COM:8443",
        "http://localhost:8080/x",
        "http://LocalHost/",
        "http://127.0.0.1/",
        "http://127.255.3.4:9/a",
        "http://[::1]:9000/",
        "http://[0:0:0:0:0:0:0:1]/",
        "https://[::1]/",
        // Other spellings of a loopback address, which libcurl reads as one and connects to.
        "HTTP://127.0.0.1/",
        "hTtP://LOCALHOST:1/",
        "http://127.1/",
        "http://0x7f000001/",
        "http://2130706433/",
        "http://0177.0.0.01/",
        "http://local%68ost/",
        // User information, a query or a fragment that looks like a host is not the host.
        "http://example.com@127.0.0.1/",
        "http://example.com:80@localhost/",
        "http://127.0.0.1#@example.com/",
        "http://127.0.0.1?@example.com/",
    };
    for (const std::string& url : allowed) {
        std::string problem = "untouched";
        EXPECT_TRUE(HttpUrlAllowed(url, problem)) << url << ": " << problem;
        EXPECT_EQ(problem, "") << url;
    }
}

// Refused addresses are refused the same way by Send (in the next message step, never inside
// the call) and by Perform, and nothing reaches the network: here the loopback server.
TEST_F(HttpClientTest, RefusedAddressesCompleteWithoutTheNetwork) {
    const std::string port = std::to_string(server.Port());
    const std::vector<std::string> refused = {
        "http://example.com/x",
        "http://128.0.0.1/",
        "http://127.0.0.1.example.com/",
        "http://127.0.0.1%2eexample.com/",
        "http://localhost.evil/",
        "http://localhost:" + port + "@example.com/",
        "http://127.0.0.1;@example.com/",
        "http://[::1]@example.com/",
        "http://example.com#@127.0.0.1/",
        "HTTP://example.com/",
        // Names for the resolver, not numeric addresses, however close they look.
        "http://127.0.0.1./",
        "http://localhost./",
        "http://127.-1.0.1/",
        "http://127.0.0.-0/",
        "http://127.0.0.256/",
        // Loopback in effect, but outside the loopback forms that are taken.
        "http://[::ffff:127.0.0.1]/",
        "http://0/",
        "http://0x80000001/",
        "http://[::2]/",
        "ftp://127.0.0.1:" + port + "/",
        "file:///etc/passwd",
        "gopher://localhost:" + port + "/",
        "127.0.0.1:" + port + "/no-scheme",
        "https://",
        "garbage",
        "",
        "http://127.0.0.1:" + port + "/a b",
        "http://127.0.0.1:" + port + "/\r\nX-Injected: 1",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(testing::PrintToString(url));
        std::string problem;
        EXPECT_FALSE(HttpUrlAllowed(url, problem));
        EXPECT_FALSE(problem.empty());

        const auto exchange = engine.Http().Send(Request(url));
        EXPECT_FALSE(exchange->Done());
        EXPECT_EQ(engine.Http().InFlight(), 1u);
        engine.Step();
        ASSERT_TRUE(exchange->Done());
        EXPECT_EQ(engine.Http().InFlight(), 0u);
        EXPECT_EQ(exchange->Response().result, HttpResult::ConnectionError);
        EXPECT_EQ(exchange->Response().error, problem);

        const HttpResponse performed = HttpClient::Perform(Request(url));
        EXPECT_EQ(performed.result, HttpResult::ConnectionError);
        EXPECT_EQ(performed.error, problem);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

// The loopback spellings taken above reach the loopback server: what was checked is what is
// sent.
TEST_F(HttpClientTest, OtherSpellingsOfLoopbackReachTheLoopbackServer) {
    const std::string port = std::to_string(server.Port());
    const std::vector<std::string> urls = {
        "HTTP://127.0.0.1:" + port + "/s",
        "http://127.1:" + port + "/s",
        "http://0x7f000001:" + port + "/s",
        "http://2130706433:" + port + "/s",
        "http://example.com@127.0.0.1:" + port + "/s",
        "http://127.0.0.1:" + port + "/s#@example.com",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        server.ClearRequests();
        const auto exchange = SendAndWait(Request(url, "GET"));
        EXPECT_EQ(exchange->Response().result, HttpResult::Success) << exchange->Response().error;
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/s");
    }
}

TEST_F(HttpClientTest, InvalidMethodsAndHeadersAreRefusedUnsent) {
    struct Case {
        std::string method;
        std::pair<std::string, std::string> header;
    };
    for (const Case& c :
         {Case{"PO ST", {"X-A", "1"}}, Case{"", {"X-A", "1"}}, Case{"POST", {"X A", "1"}},
          Case{"POST", {"", "1"}}, Case{"POST", {"X-A", "1\r\nX-Injected: 2"}}}) {
        SCOPED_TRACE(testing::PrintToString(c.method) + " " +
                     testing::PrintToString(c.header.first) + ": " +
                     testing::PrintToString(c.header.second));
        HttpRequest request = Request(server.Url("/"), c.method);
        request.headers = {c.header};
        const auto exchange = SendAndWait(request);
        EXPECT_EQ(exchange->Response().result, HttpResult::ConnectionError);
        EXPECT_EQ(HttpClient::Perform(request).result, HttpResult::ConnectionError);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

class Awaiter final : public Component {};

enum class AwaitWay { Poll, Dereferenced, Reference };

// Every way to await an exchange: through Poll, on `*exchange` (which g++ 12 copies) and on a
// reference to it.
Routine AwaitExchange(std::shared_ptr<HttpExchange> exchange, AwaitWay way, HttpResult* seen,
                      std::int64_t* frame) {
    if (way == AwaitWay::Poll) {
        co_await Poll{*exchange};
    } else if (way == AwaitWay::Dereferenced) {
        co_await *exchange;
    } else {
        HttpExchange& sent = *exchange;
        co_await sent;
    }
    *seen = exchange->Response().result;
    *frame = Engine::Current().Clock().FrameCount();
}

class HttpClientAwaitTest : public HttpClientTest, public testing::WithParamInterface<AwaitWay> {};

TEST_P(HttpClientAwaitTest, AnExchangeCompletesInAMessageStepAndResumesTheRoutineAwaitingIt) {
    server.SetReply("/r", {.body = "done"});
    Awaiter* awaiter = GameObject::Create("Awaiter")->AddComponent<Awaiter>();
    const auto exchange = engine.Http().Send(Request(server.Url("/r"), "POST", "ping"));
    EXPECT_FALSE(exchange->Done());
    EXPECT_EQ(engine.Http().InFlight(), 1u);
    HttpResult seen = HttpResult::InProgress;
    std::int64_t resumedFrame = -1;
    awaiter->StartCoroutine(AwaitExchange(exchange, GetParam(), &seen, &resumedFrame));

    // The response is filled only by a frame's message step, never between frames.
    ASSERT_TRUE(server.WaitForRequests(1));
    std::int64_t completedFrame = -1;
    for (int frame = 0; frame < 20'000 && seen == HttpResult::InProgress; ++frame) {
        const bool doneBefore = exchange->Done();
        engine.Step();
        if (!doneBefore && exchange->Done())
            completedFrame = engine.Clock().FrameCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(exchange->Done(), completedFrame >= 0);
    }
    EXPECT_EQ(seen, HttpResult::Success);
    EXPECT_EQ(exchange->Response().body, "done");
    EXPECT_EQ(engine.Http().InFlight(), 0u);
    // Resumed in the routine step of the frame it completed in.
    EXPECT_EQ(resumedFrame, completedFrame);
}

INSTANTIATE_TEST_SUITE_P(Ways, HttpClientAwaitTest,
                         testing::Values(AwaitWay::Poll, AwaitWay::Dereferenced,
                                         AwaitWay::Reference),
                         [](const testing::TestParamInfo<AwaitWay>& way) {
                             return way.param == AwaitWay::Poll           ? "Poll"
                                    : way.param == AwaitWay::Dereferenced ? "Dereferenced"
                                                                          : "Reference";
                         });

// A redirect to another server is a response like any other, for Send and Perform alike: the
// other server never hears of it.
TEST_F(HttpClientTest, ARedirectToAnotherServerIsNotFollowed) {
    const LoopbackServer elsewhere;
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        server.SetReply("/go", {.status = status,
                                .body = "moved",
                                .headers = {{"Location", elsewhere.Url("/target")}}});
        const HttpRequest request = Request(server.Url("/go"), "POST", "x");
        const auto exchange = SendAndWait(request);
        const HttpResponse performed = HttpClient::Perform(request);
        for (const HttpResponse* response : {&exchange->Response(), &performed}) {
            EXPECT_EQ(response->result, HttpResult::Success) << response->error;
            EXPECT_EQ(response->responseCode, status);
            EXPECT_EQ(response->body, "moved");
        }
    }
    EXPECT_EQ(elsewhere.RequestCount(), 0u);
    EXPECT_EQ(server.RequestCount(), 10u);
}

// A server that takes the connection and never answers holds up no frame: the exchange is still
// pending after the frame that follows Send, and ends as a ConnectionError once its time-out
// (0.3 s: of the whole exchange for http, of connecting for the TLS handshake) has passed.
TEST_F(HttpClientTest, AServerThatNeverAnswersEndsInTheTimeOutWithoutHoldingAFrame) {
    const SilentPort silent;
    const std::string address = "127.0.0.1:" + std::to_string(silent.Port()) + "/";
    struct Case {
        std::string url;
        double connectTimeoutSeconds;
        double timeoutSeconds;
    };
    for (const Case& c : {Case{"http://" + address, kForever, 0.3},
                          Case{"https://" + address, 0.3, kForever}}) {
        SCOPED_TRACE(c.url);
        HttpRequest request = Request(c.url);
        request.connectTimeoutSeconds = c.connectTimeoutSeconds;
        request.timeoutSeconds = c.timeoutSeconds;
        const auto started = std::chrono::steady_clock::now();
        const auto exchange = engine.Http().Send(request);
        engine.Step();
        EXPECT_FALSE(exchange->Done());
        ASSERT_TRUE(StepUntilDone(engine, *exchange));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        const HttpResponse& response = exchange->Response();
        EXPECT_EQ(response.result, HttpResult::ConnectionError) << HttpResultName(response.result);
        EXPECT_EQ(response.responseCode, 0);
        EXPECT_NE(response.error.find("time"), std::string::npos) << response.error;
        // Not at once (libcurl's clock may run a little ahead of this one), nor at a longer
        // time-out than the one set.
        EXPECT_GE(took.count(), 0.2);
        EXPECT_LT(took.count(), 10.0);
    }
}

TEST_F(HttpClientTest, EachExchangeWritesOneTraceLineWithoutSecrets) {
    std::vector<TraceRecord> records;
    const Subscription sink = engine.Tracing().AddSink([&](const TraceRecord& record) {
        if (record.type == "http")
            records.push_back(record);
    });
    server.SetReply("/t", {.status = 201, .body = "12345"});
    server.SetReply("/gone", {.status = 410, .body = "gone!"});
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    struct Case {
        std::string url;
        std::int32_t tryCount;
        std::string tracedUrl;
        std::int64_t status;
        std::int64_t bytes;
    };
    const std::vector<Case> cases = {
        {"http://" + host + "/t?key=secret#part", 3, "http://" + host + "/t", 201, 5},
        {"http://user:password@" + host + "/t", 0, "http://" + host + "/t", 201, 5},
        {"http://" + host + "/gone", 1, "http://" + host + "/gone", 410, 5},
        {"http://example.com/x?token=secret", 2, "http://example.com/x", 0, 0},
    };
    for (const Case& c : cases) {
        HttpRequest request = Request(c.url);
        request.tryCount = c.tryCount;
        SendAndWait(request);
    }
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.url);
        const std::vector<std::pair<std::string, TraceValue>> expected = {
            {"url", c.tracedUrl},
            {"status", c.status},
            {"bytes", c.bytes},
            {"try", std::int64_t{c.tryCount}}};
        EXPECT_EQ(records[i].fields, expected);
    }
}

TEST(HttpClientTeardown, DestroyingTheEngineCancelsWhatIsInFlight) {
    LoopbackServer server;
    server.SetDefaultReply({.body = "never", .delaySeconds = kForever});
    auto engine = std::make_unique<Engine>(test::QuietOptions());
    std::vector<std::shared_ptr<HttpExchange>> exchanges;
    for (const char* path : {"/a", "/b"}) {
        HttpRequest request = Request(server.Url(path));
        request.timeoutSeconds = kForever;
        exchanges.push_back(engine->Http().Send(request));
    }
    ASSERT_TRUE(server.WaitForRequests(2));
    engine->RunFrames(2);
    engine.reset();  // would hang here if it waited for the server or the time-out
    for (const auto& exchange : exchanges) {
        EXPECT_EQ(exchange->Response().result, HttpResult::ConnectionError);
        EXPECT_EQ(exchange->Response().error, "cancelled");
        EXPECT_EQ(exchange->Response().responseCode, 0);
    }
}

// A completion still queued when the client goes is dropped: the queue may run it later, and it
// must touch neither the client nor its log nor its trace.
TEST(HttpClientTeardown, ACompletionQueuedWhenTheClientGoesDoesNothing) {
    LoopbackServer server;
    MainThreadQueue queue;
    Logger log;
    log.SetEcho(nullptr);
    Trace trace;
    int traced = 0;
    const Subscription sink = trace.AddSink([&](const TraceRecord&) { ++traced; });
    auto client = std::make_unique<HttpClient>(queue, log, trace);
    const auto exchange = client->Send(Request(server.Url("/q")));
    for (int i = 0; i < 20'000 && queue.Empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(queue.Empty());
    client.reset();
    EXPECT_EQ(exchange->Response().error, "cancelled");
    for (auto& item : queue.TakeAll())
        std::get<std::function<void()>>(item)();
    EXPECT_EQ(exchange->Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(exchange->Response().error, "cancelled");
    EXPECT_EQ(traced, 0);
}

TEST(HttpClientPerform, RunsTheExchangeOnTheCallingThread) {
    LoopbackServer server;
    server.SetReply("/p", {.status = 202, .body = "pong"});
    HttpRequest request = Request(server.Url("/p"), "POST", "ping");
    request.headers = {{"Content-Type", "text/plain"}};
    const HttpResponse response = HttpClient::Perform(request);
    EXPECT_EQ(response.result, HttpResult::Success) << response.error;
    EXPECT_EQ(response.responseCode, 202);
    EXPECT_EQ(response.body, "pong");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "ping");
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain");
}

TEST(HttpClientPerform, EndsAsCancelledWhenTheFlagIsSet) {
    LoopbackServer server;
    server.SetReply("/slow", {.delaySeconds = kForever});
    HttpRequest request = Request(server.Url("/slow"));
    request.timeoutSeconds = kForever;

    std::atomic<bool> cancelled = true;
    EXPECT_EQ(HttpClient::Perform(request, &cancelled).error, "cancelled");
    EXPECT_EQ(server.RequestCount(), 0u);

    cancelled = false;
    bool arrived = false;
    std::thread canceller([&] {
        arrived = server.WaitForRequests(1);
        cancelled = true;
    });
    const HttpResponse response = HttpClient::Perform(request, &cancelled);
    canceller.join();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(response.result, HttpResult::ConnectionError);
    EXPECT_EQ(response.error, "cancelled");
}

}  // namespace
}  // namespace blush
