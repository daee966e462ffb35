#include "sdk/analytics/core/Vesk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/core/VeskStudioAnalytics.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/ProgressionData.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/sdk/analytics/SdkTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

// The SDK started by itself against a loopback service, over a data folder a test may fill
// first (a returning user).
class Lifecycle : public testing::Test {
protected:
    void SetUp() override {
        _server.SetReply("/dev/v1/init", {.status = 200, .body = R"({"user_id":"u-new","geo_data":"{\"c\":\"DE\"}"})"});
        _server.SetReply("/dev/v1/open", {.status = 200});
    }
    void Start() {
        EngineOptions options = test::WithServiceAddress("http://127.0.0.1:" + std::to_string(_server.Port()));
        options.dataFolder = _data.Path();
        _sdk = std::make_unique<test::SdkEngine>(options);
        _vesk = _sdk->AddSdkObject(true);
        _vesk->OnInitialized.Add([this] { ++_initialized; });
    }
    template <class Done>
    bool StepUntil(Done done, double seconds = 20.0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            _sdk->engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void WriteData(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(_data.Path());
        std::ofstream(_data.Path() / name, std::ios::binary) << text;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const test::ReceivedRequest& request : _server.Requests()) paths.push_back(request.path);
        return paths;
    }
    std::vector<std::string> QueuedTypes() const {
        std::vector<std::string> types;
        for (const VeskRequest& request : RequestQueueSystem::RequestQueue()) {
            EventData body;
            std::string error;
            FromJson(request.data, body, error);
            types.push_back(body.type);
        }
        return types;
    }

    test::LoopbackServer _server;
    test::TempFolder _data;
    std::unique_ptr<test::SdkEngine> _sdk;
    Vesk* _vesk = nullptr;
    int _initialized = 0;
    std::vector<VeskPostCall> _sent;
};

TEST_F(Lifecycle, ANewUserInitsOpensAndIsInitialisedOnce) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Vesk::IsInit(); }));
    ASSERT_TRUE(StepUntil([&] { return _server.RequestCount() == 2; }));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/dev/v1/init", "/dev/v1/open"}));
    EXPECT_TRUE(_sdk->log.Contains(LogType::Info, "----> New User"));
    EXPECT_TRUE(VeskBase::IsFirstOpen());
    EXPECT_EQ(_sdk->engine->Settings().GetString(VeskBase::VESK_USER_ID_STR), "u-new");
    EXPECT_TRUE(Utilities::IsFileExists(VeskBase::VESK_USER_DATA_STR));
    _vesk->Init();  // a second start does nothing
    _sdk->engine->RunFrames(5);
    EXPECT_EQ(_initialized, 1);
    EXPECT_EQ(_server.RequestCount(), 2u);
    EXPECT_TRUE(QueuedTypes().empty()) << "a first install announces no identity";
}

TEST_F(Lifecycle, AReturningUserKeepsItsConfigurationAndAnnouncesANewIdOnce) {
    WriteData(VeskBase::VESK_USER_DATA_STR, R"({"user_id":"u-old","geo_data":"{\"c\":\"TR\"}"})");
    Start();
    _sdk->engine->Settings().SetString(VeskBase::VESK_USER_ID_STR, "u-old");
    ASSERT_TRUE(StepUntil([] { return Vesk::IsInit(); }));
    EXPECT_TRUE(_sdk->log.Contains(LogType::Info, "----> Old User"));
    EXPECT_FALSE(VeskBase::IsFirstOpen());
    InitData sent;
    std::string error;
    ASSERT_TRUE(FromJson(_server.Requests()[0].body, sent, error)) << error;
    EXPECT_FALSE(sent.is_first_open);
    EXPECT_EQ(VeskBase::Response()->geo_data, R"({"c":"TR"})") << "the first geo_data stays";
    // The new id is announced once, as an event the queue then sends.
    const auto events = [&] {
        std::vector<std::string> types;
        for (const test::ReceivedRequest& request : _server.Requests()) {
            if (request.path != "/dev/v1/event") continue;
            EventData body;
            std::string failure;
            FromJson(request.body, body, failure);
            types.push_back(body.type + " " + body.custom_data);
        }
        return types;
    };
    ASSERT_TRUE(StepUntil([&] { return !events().empty(); }));
    _sdk->engine->RunFrames(30);
    EXPECT_EQ(events(), (std::vector<std::string>{
                            R"(user_identity {"old_user_id": "u-old","new_user_id": "u-new"})"}));
}

TEST_F(Lifecycle, AnUnreadableStoredResponseIsSetAsideAndAFreshOneFetched) {
    WriteData(VeskBase::VESK_USER_DATA_STR, "{broken");
    Start();
    ASSERT_TRUE(StepUntil([] { return Vesk::IsInit(); }));
    EXPECT_TRUE(_sdk->log.Contains(LogType::Error, "the stored init response cannot be read"));
    EXPECT_TRUE(_sdk->log.Contains(LogType::Info, "----> Old User"));
    bool asideFound = false;
    for (const auto& entry : std::filesystem::directory_iterator(_data.Path()))
        asideFound |= entry.path().filename().string().starts_with("VESK_USER_DATA.unreadable-");
    EXPECT_TRUE(asideFound);
    std::optional<InitResponse> fresh;
    ASSERT_TRUE(Utilities::TryJsonConvertByFileName(VeskBase::VESK_USER_DATA_STR, fresh));
    EXPECT_EQ(fresh->user_id, "u-new");
}

TEST_F(Lifecycle, AnEmptyAppIdLeavesTheSdkIdle) {
    test::AssetFolder assets;
    assets.Write("data/VeskSettings.json", R"({"type": "VeskSettingsSO", "fields": {"AppID": ""}})");
    EngineOptions options = test::WithServiceAddress("http://127.0.0.1:" + std::to_string(_server.Port()));
    options.assetsFolder = assets.Path();
    _sdk = std::make_unique<test::SdkEngine>(options);
    _sdk->AddSdkObject(true);
    _sdk->engine->RunFrames(30);
    EXPECT_TRUE(Vesk::IsInitStarted());
    EXPECT_FALSE(Vesk::IsInit());
    EXPECT_TRUE(_sdk->log.Contains(LogType::Error, "(Vesk) APP ID empty"));
    EXPECT_EQ(_server.RequestCount(), 0u);
}

TEST_F(Lifecycle, ASecondSdkObjectIsDestroyedAndTheFirstSurvivesLoads) {
    Start();
    GameObject* second = _sdk->engine->CreateObject("VeskSDK (2)");
    second->AddComponent<Vesk>();
    _sdk->engine->Step();
    EXPECT_EQ(_sdk->engine->FindObjectsOfType<Vesk>(true).size(), 1u);
    EXPECT_EQ(Vesk::Instance(), _vesk);
    EXPECT_NE(dynamic_cast<VeskStudioAnalytics*>(StudioAnalytics::Current()), nullptr);
}

TEST_F(Lifecycle, FocusLossDuringALevelQueuesQuitAndSessionSendsThemAndFilesTheRest) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Vesk::IsInit(); }));
    std::vector<VeskPostCall> sent;
    dynamic_cast<DesktopVeskController&>(*VeskAndroidPlugin::Controller())
        .SetTransport(std::make_unique<test::RecordingTransport>(sent));
    Vesk::SendProgressionData(LevelEvent::Start);
    _sdk->engine->RunFrames(60);
    _vesk->OnApplicationFocus(false);
    std::vector<std::string> types;
    for (const VeskPostCall& call : sent) {
        EventData body;
        std::string error;
        FromJson(call.body, body, error);
        types.push_back(body.type.empty() ? call.url.substr(call.url.rfind('/')) : body.type);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"level_quit", "/session"}));
    EXPECT_FALSE(RequestQueueSystem::processQueues());
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
    std::ifstream in(_data.Path() / RequestQueueSystem::QUEUE_DATA_FILE);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(file, "{\"queue\":[]}");

    _vesk->OnApplicationFocus(true);
    EXPECT_TRUE(RequestQueueSystem::processQueues());
    EXPECT_TRUE(ProgressionTracker::IsLevelPlaying()) << "the quit level plays on";
}

TEST_F(Lifecycle, AnErrorLineIsReportedOncePerPlayerLevelAndAWarningNever) {
    Start();
    _sdk->engine->Log().Error("boom");
    _sdk->engine->Log().Error("boom");
    _sdk->engine->Log().Warning("just a warning");
    EXPECT_EQ(QueuedTypes(), (std::vector<std::string>{"error"}));
    EXPECT_EQ(_sdk->engine->Settings().GetInt("error_boom_1_reported"), 1);
    _sdk->engine->Settings().SetInt(ProgressionTracker::kPlayerLevelKey, 2);
    _sdk->engine->Log().Error("boom");
    EXPECT_EQ(QueuedTypes(), (std::vector<std::string>{"error", "error"}));
}

TEST_F(Lifecycle, AnyConsentTextIsReadAndAnUnknownOneIsNotDetermined) {
    Start();
    std::vector<IDFAStatus> statuses;
    _vesk->OnSetConsentStatus.Add([&](IDFAStatus status) { statuses.push_back(status); });
    _vesk->gameObject().SendMessage("SetConsentStatus", std::string("Denied"));
    _vesk->gameObject().SendMessage("SetConsentStatus", std::string("Whatever"));
    EXPECT_EQ(statuses, (std::vector<IDFAStatus>{IDFAStatus::Denied, IDFAStatus::NotDetermined}));
    EXPECT_TRUE(Vesk::IsConsentSet());
}

TEST_F(Lifecycle, ASlowServiceDelaysInitialisationUntilItAnswers) {
    _server.SetReply("/dev/v1/init", {.status = 200, .body = R"({"user_id":"u-slow"})", .delaySeconds = 1.0});
    Start();
    _sdk->engine->RunFrames(10);
    EXPECT_FALSE(Vesk::IsInit());
    EXPECT_FALSE(StudioAnalytics::Current()->IsInit());
    ASSERT_TRUE(StepUntil([] { return Vesk::IsInit(); }));
    EXPECT_EQ(VeskBase::Response()->user_id, "u-slow");
}

TEST_F(Lifecycle, TheFacadesScoreTravelsAsTheBagScore) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Vesk::IsInit(); }));
    dynamic_cast<DesktopVeskController&>(*VeskAndroidPlugin::Controller())
        .SetTransport(std::make_unique<test::RecordingTransport>(_sent));
    StudioAnalytics::Current()->Level(StudioLevelEvent::Start, std::nullopt);
    _sdk->engine->RunFrames(30);
    StudioAnalytics::Current()->Level(StudioLevelEvent::Complete, 85);
    bool found = false;
    for (const VeskRequest& request : RequestQueueSystem::RequestQueue()) {
        ProgressionData body;
        std::string error;
        FromJson(request.data, body, error);
        if (body.type != "level_completed") continue;
        found = true;
        EXPECT_EQ(body.custom_data, R"({"score": "85"})");
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace blush
