#include "sdk/analytics/core/VeskNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/sdk/analytics/SdkTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

// The SDK against a loopback service (declared first, so the engine's client goes first).
class Network : public testing::Test {
protected:
    void Start(std::string url) {
        _sdk = std::make_unique<test::SdkEngine>(test::WithServiceAddress(std::move(url)));
        _host = _sdk->AddSdkObject();
    }
    void StartAtServer() { Start("http://127.0.0.1:" + std::to_string(_server.Port())); }
    // Steps frames until `done` holds, giving the exchange on the client's thread real time
    // (at most 20 s).
    template <class Done>
    bool StepUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            _sdk->engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs the init call to its end.
    void RunInit() {
        _host->StartCoroutine(VeskNetwork::PostWithInitResponse(InitData::CreateInitData(Utilities::Timestamp())));
        ASSERT_TRUE(StepUntil([] { return VeskNetwork::isInitRequestDone(); }));
    }
    bool Logged(const std::string& fragment) const { return _sdk->log.Contains(LogType::Info, fragment); }

    test::LoopbackServer _server;
    std::unique_ptr<test::SdkEngine> _sdk;
    Vesk* _host = nullptr;
};

struct InitCase {
    const char* name;
    test::CannedReply reply;
    bool success;
    const char* resultLine;   // "Request Result ..."
    bool completeLine;        // "Init Request Complete" written
};

void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class InitCall : public Network, public testing::WithParamInterface<InitCase> {};

TEST_P(InitCall, EndsDoneAndSucceedsOnlyForAReadable200) {
    const InitCase& c = GetParam();
    _server.SetReply("/dev/v1/init", c.reply);
    StartAtServer();
    VeskNetwork::SetTimeout(0.3);
    RunInit();
    EXPECT_EQ(VeskNetwork::isInitRequestSuccess(), c.success);
    EXPECT_EQ(VeskNetwork::initResponse().has_value(), c.success);
    EXPECT_TRUE(Logged(std::string("Request Result ") + c.resultLine));
    EXPECT_EQ(Logged("Init Request Complete"), c.completeLine);
    EXPECT_EQ(Logged("Init Request Success"), c.success);
    if (c.success) {
        EXPECT_EQ(VeskNetwork::initResponse()->user_id, "u-42");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, InitCall,
    testing::Values(InitCase{"ok", {.status = 200, .body = R"({"user_id":"u-42","user_tag":"whale"})"}, true, "Success", true},
                    InitCase{"empty", {.status = 200, .body = ""}, false, "Success", true},
                    InitCase{"unreadable", {.status = 200, .body = "{user_id"}, false, "Success", false},
                    InitCase{"created", {.status = 201, .body = R"({"user_id":"u-42"})"}, false, "Success", true},
                    InitCase{"missing", {.status = 404, .body = "no such app"}, false, "ProtocolError", true},
                    InitCase{"broken", {.status = 500, .body = ""}, false, "ProtocolError", true},
                    InitCase{"slow", {.status = 200, .body = "{}", .delaySeconds = 3.0}, false, "ConnectionError", true}),
    [](const testing::TestParamInfo<InitCase>& param) { return std::string(param.param.name); });

TEST_F(Network, TheInitCallCarriesTheBodyAndExactlyTheTwoHeaders) {
    _server.SetReply("/dev/v1/init", {.status = 200, .body = R"({"user_id":"u-1"})"});
    StartAtServer();
    RunInit();
    ASSERT_EQ(_server.RequestCount(), 1u);
    const test::ReceivedRequest received = _server.Requests()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
    EXPECT_EQ(received.Header("x-app-id"), VeskBase::AppID());
    EXPECT_EQ(received.HeaderNames(), (std::vector<std::string>{"content-length", "content-type", "host", "x-app-id"}));
    EXPECT_EQ(received.body, ToJson(*VeskNetwork::initData()));
    EXPECT_TRUE(Logged("(Vesk) Request Data: " + received.body));
}

TEST_F(Network, ARefusedConnectionAndTheNetworkOffBothEndTheInitCallUnsuccessfully) {
    Start("http://127.0.0.1:1");  // nothing listens on port 1
    RunInit();
    EXPECT_FALSE(VeskNetwork::isInitRequestSuccess());
    EXPECT_TRUE(Logged("Request Result ConnectionError"));

    test::ScopedEnvironment noAddress("VESK_BASE_URL", nullptr);
    _sdk = std::make_unique<test::SdkEngine>(test::QuietOptions());
    _host = _sdk->AddSdkObject();
    RunInit();
    EXPECT_FALSE(VeskNetwork::isInitRequestSuccess());
    EXPECT_TRUE(_sdk->log.Contains(LogType::Info, "the network is off"));
    EXPECT_EQ(_server.RequestCount(), 0u);
}

TEST_F(Network, InLockstepTheInitAnswerArrivesInTheNextFrameHoweverSlowTheService) {
    _server.SetReply("/dev/v1/init", {.status = 200, .body = R"({"user_id":"u-1"})", .delaySeconds = 0.3});
    EngineOptions options = test::WithServiceAddress("http://127.0.0.1:" + std::to_string(_server.Port()));
    options.networkLockstep = true;
    _sdk = std::make_unique<test::SdkEngine>(options);
    _host = _sdk->AddSdkObject();
    _host->StartCoroutine(VeskNetwork::PostWithInitResponse(InitData::CreateInitData(Utilities::Timestamp())));
    EXPECT_FALSE(VeskNetwork::isInitRequestDone());
    _sdk->engine->Step();  // the message step waits for the answer; the routine step resumes
    EXPECT_TRUE(VeskNetwork::isInitRequestDone());
    EXPECT_TRUE(VeskNetwork::isInitRequestSuccess());
}

TEST_F(Network, TheOpenCallLogsItsStatusAndIsNotRetried) {
    _server.SetReply("/dev/v1/open", {.status = 503});
    StartAtServer();
    EventData body;
    body.user_id = "u-1";
    _host->StartCoroutine(VeskNetwork::DirectPost(VeskRequest(RequestType::OPEN, body)));
    ASSERT_TRUE(StepUntil([&] { return Logged("(Vesk) Open Status Code: "); }));
    EXPECT_TRUE(Logged("(Vesk) Open Status Code: 503"));
    _sdk->engine->RunFrames(10);
    EXPECT_EQ(_server.RequestCount(), 1u);
    EXPECT_TRUE(RequestQueueSystem::FailedRequestQueue().empty());
}

TEST_F(Network, ANewUserIdIsAnnouncedOnceAndTheFirstGeoDataStays) {
    StartAtServer();
    Vesk::SetInit(true);
    InitResponse stored;
    stored.user_id = "old";
    stored.geo_data = R"({"country":"TR"})";
    VeskBase::SetResponse(stored);
    _sdk->engine->Settings().SetString(VeskBase::VESK_USER_ID_STR, "old");

    InitResponse fresh;
    fresh.user_id = "new";
    fresh.geo_data = R"({"country":"DE"})";
    fresh.ab_test_id = "ab-7";
    VeskNetwork::SetupOpenResponse(fresh, InitData{});
    EXPECT_EQ(_sdk->engine->Settings().GetString(VeskBase::VESK_USER_ID_STR), "new");
    EXPECT_EQ(VeskBase::Response()->geo_data, R"({"country":"TR"})");
    EXPECT_EQ(VeskBase::CurrentSession().ab_test_id, "ab-7");
    ASSERT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);
    EXPECT_NE(RequestQueueSystem::RequestQueue()[0].data.find(
                  R"(\"old_user_id\": \"old\",\"new_user_id\": \"new\")"),
              std::string::npos)
        << RequestQueueSystem::RequestQueue()[0].data;
    EXPECT_TRUE(Utilities::IsFileExists(VeskBase::VESK_USER_DATA_STR));

    // The same id again announces nothing.
    VeskNetwork::SetupOpenResponse(fresh, InitData{});
    EXPECT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);
}

}  // namespace
}  // namespace blush
