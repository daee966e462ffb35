// Whole `blush sim` runs against a loopback analytics service: what the service answers reaches
// the log only escaped, and the SDK's secret key reaches neither the log, the trace nor a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/HostStart.h"
#include "engine/core/Engine.h"
#include "sdk/analytics/config/VeskSettingsSO.h"
#include "tests/app/SimTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

using namespace std::string_literals;

// Focus changes send the session and flush the queue; the run quits at the end.
constexpr const char* kScript = "wait 1\nfocus lost\nfocus gained\nwait 1\n";

std::string Url(const test::LoopbackServer& server) {
    return "http://127.0.0.1:" + std::to_string(server.Port());
}

bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

TEST(SecretKey, NeverReachesTheLogTheTraceOrARequestOfARunThatTalksToTheService) {
    constexpr const char* kSecret = "k-run-5ecret-7731";
    test::ScopedEnvironment secret(VeskSettingsSO::kSecretKeyVariable, kSecret);
    test::LoopbackServer server;
    server.SetReply("/dev/v1/init", {.status = 200, .body = R"({"user_id":"u-7"})"});
    const test::SimRun run = test::RunScript(kScript, {"--vesk-url", Url(server)});
    ASSERT_EQ(run.code, 0) << run.err;

    ASSERT_GT(server.RequestCount(), 1u) << "init and more went out";
    const auto leaks = [&](const std::string& text) { return text.find("5ecret-7731") != std::string::npos; };
    for (const test::ReceivedRequest& request : server.Requests()) {
        EXPECT_FALSE(leaks(request.path + "?" + request.query + request.body)) << request.path;
        for (const auto& [name, value] : request.headers)
            EXPECT_FALSE(leaks(name + ": " + value)) << name;
    }
    bool sawRequestLog = false;
    for (const std::string& line : run.trace) {
        EXPECT_FALSE(leaks(line)) << line;
        sawRequestLog = sawRequestLog || line.find("(Vesk) Request Data") != std::string::npos;
    }
    EXPECT_TRUE(sawRequestLog) << "the run logged its requests";
    EXPECT_FALSE(leaks(run.out));
    EXPECT_FALSE(leaks(run.err));
}

struct HostileAnswer {
    const char* name;
    std::string body;   // the init answer, status 200
    std::string shown;  // what the log's "(Vesk Raw)" line shows of it; empty: unreadable
};

void PrintTo(const HostileAnswer& c, std::ostream* out) { *out << c.name; }

class HostileInitAnswer : public ::testing::TestWithParam<HostileAnswer> {};

TEST_P(HostileInitAnswer, ReachesTheLogEscaped) {
    const HostileAnswer& answer = GetParam();
    test::LoopbackServer server;
    server.SetReply("/dev/v1/init", {.status = 200, .body = answer.body});
    std::vector<std::string> logged;
    const test::SimRun run = test::RunScript(kScript, {"--vesk-url", Url(server)}, [&](Engine& engine, SimHost&) {
        // Lines as the log's listeners get them, before the trace's JSON escapes anything; the
        // listener goes with the engine.
        engine.Log().AddListener([&logged](const LogMessage& message) { logged.push_back(message.text); }).Detach();
        std::string error;
        ASSERT_TRUE(LoadStartScene(engine, {}, error)) << error;
    });
    ASSERT_EQ(run.code, 0) << run.err;
    bool sawAnswer = false;
    for (const std::string& line : logged) {
        EXPECT_FALSE(HasControlBytes(line)) << line;
        if (!answer.shown.empty() && line == "(Vesk Raw) " + answer.shown)
            sawAnswer = true;
        if (answer.shown.empty() && line.starts_with("(Vesk) the init response is not readable"))
            sawAnswer = true;
    }
    EXPECT_TRUE(sawAnswer);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileInitAnswer,
    ::testing::Values(
        HostileAnswer{"FakeLogLines", "{\"user_id\":\"u-1\"}\r\n\r\n", "{\"user_id\":\"u-1\"}\\x0d\\x0a\\x0d\\x0a"},
        HostileAnswer{"NotUtf8", "{\"user_id\":\"u-\xff\xc0\xaf\"}", "{\"user_id\":\"u-\\xff\\xc0\\xaf\"}"},
        HostileAnswer{"C1Control", "{\"user_tag\":\"\xc2\x9b" "2J\"}", "{\"user_tag\":\"\\xc2\\x9b2J\"}"},
        HostileAnswer{"EscapeSequence", "{\"user_id\":\"\x1b[2J\x1b]0;owned\x07\"}", ""},
        HostileAnswer{"Nul", "{\"user_id\":\"a\0b\"}"s, ""}),
    [](const ::testing::TestParamInfo<HostileAnswer>& answer) { return std::string(answer.param.name); });

}  // namespace
}  // namespace blush
