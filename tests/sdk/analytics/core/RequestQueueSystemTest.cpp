#include "sdk/analytics/core/RequestQueueSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/QueueData.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/sdk/analytics/SdkTestSupport.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

// An initialised SDK with a service address, the SDK object and a desktop controller whose
// posts are recorded, over a data folder that outlives the engine.
class RequestQueue : public testing::Test {
protected:
    void Start(bool withController = true) {
        EngineOptions options = test::WithServiceAddress();
        options.dataFolder = _data.Path();
        _sdk = std::make_unique<test::SdkEngine>(options);
        _sdk->AddSdkObject();
        if (withController) {
            VeskAndroidPlugin::Init();
            auto* controller = dynamic_cast<DesktopVeskController*>(VeskAndroidPlugin::Controller().get());
            ASSERT_NE(controller, nullptr);
            controller->SetTransport(std::make_unique<test::RecordingTransport>(_sent));
        }
        Vesk::SetInit(true);
    }

    static VeskRequest Request(std::string type, std::string user = "u-1") {
        EventData body;
        body.type = std::move(type);
        body.user_id = std::move(user);
        return VeskRequest(RequestType::EVENT, body);
    }
    static VeskRequest Parked(std::string type, std::int32_t tries, std::int64_t lastTry) {
        VeskRequest request = Request(std::move(type));
        request.tryCount = tries;
        request.lastTryTS = lastTry;
        return request;
    }
    std::filesystem::path QueueFile() const { return _data.Path() / RequestQueueSystem::QUEUE_DATA_FILE; }
    std::string FileText() const {
        std::ifstream in(QueueFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> FileTypes() const {
        QueueData data;
        std::string error;
        EXPECT_TRUE(FromJson(FileText(), data, error)) << error;
        std::vector<std::string> types;
        for (const VeskRequest& request : data.queue) types.push_back(TypeOf(request));
        return types;
    }
    static std::string TypeOf(const VeskRequest& request) {
        EventData body;
        std::string error;
        FromJson(request.data, body, error);
        return body.type;
    }
    std::vector<std::string> SentTypes() const {
        std::vector<std::string> types;
        for (const VeskPostCall& call : _sent) {
            EventData body;
            std::string error;
            FromJson(call.body, body, error);
            types.push_back(body.type);
        }
        return types;
    }
    std::int64_t Now() const { return Utilities::Timestamp(); }

    test::TempFolder _data;
    std::unique_ptr<test::SdkEngine> _sdk;
    std::vector<VeskPostCall> _sent;
};

TEST(RequestQueueBackOff, IsDueStrictlyAfterTwoToTheTryCountModSixSeconds) {
    struct Case {
        std::int32_t tries;
        std::int64_t sinceMs;
        bool due;
    };
    for (const Case& c : {Case{1, 2000, false}, Case{1, 2001, true}, Case{0, 1000, false}, Case{0, 1001, true},
                          Case{5, 32000, false}, Case{5, 32001, true}, Case{6, 1001, true}, Case{12, 1001, true},
                          Case{7, 1500, false}}) {
        VeskRequest request;
        request.tryCount = c.tries;
        request.lastTryTS = 1'000'000;
        EXPECT_EQ(RequestQueueSystem::IsDue(request, 1'000'000 + c.sinceMs), c.due) << c.tries << " " << c.sinceMs;
    }
    VeskRequest ancient;
    ancient.lastTryTS = INT64_MIN;
    EXPECT_TRUE(RequestQueueSystem::IsDue(ancient, 1'000'000));
}

TEST_F(RequestQueue, SendsOnePerFrameThenSweepsTheFailedListFromItsEnd) {
    Start();
    RequestQueueSystem::AddToQueue(Request("first"));
    RequestQueueSystem::AddToQueue(Request("second"));
    for (const char* type : {"A", "B", "C"}) RequestQueueSystem::TryAddFailedRequest(Parked(type, 0, Now() - 5000));
    _sdk->engine->Step();
    EXPECT_EQ(SentTypes(), (std::vector<std::string>{"first"}));
    _sdk->engine->RunFrames(4);
    EXPECT_EQ(SentTypes(), (std::vector<std::string>{"first", "second", "C", "B", "A"}));
    for (const VeskPostCall& call : _sent) {
        EXPECT_EQ(call.url, std::string(test::kExampleServiceUrl) + "/dev/v1/event");
        EXPECT_EQ(call.gameID, VeskBase::AppID());
    }
    EXPECT_EQ(_sent[0].tryCount, 1);
    EXPECT_EQ(_sent[2].tryCount, 1);
}

TEST_F(RequestQueue, TheHundredAndFirstFailureIsDroppedAndAPendingOneIsNotParkedTwice) {
    Start();
    for (int i = 0; i < RequestQueueSystem::MAX_FAILED_COUNT; ++i)
        EXPECT_TRUE(RequestQueueSystem::TryAddFailedRequest(Parked("e" + std::to_string(i), 1, Now())));
    EXPECT_FALSE(RequestQueueSystem::TryAddFailedRequest(Parked("one too many", 1, Now())));
    EXPECT_TRUE(_sdk->log.Contains(LogType::Info, "Failed Queue size -> 100"));
    // The same request again is one request: the newer try is kept, the list does not grow.
    EXPECT_TRUE(RequestQueueSystem::TryAddFailedRequest(Parked("e7", 3, Now() + 10)));
    ASSERT_EQ(RequestQueueSystem::FailedRequestQueue().size(), 100u);
    EXPECT_EQ(RequestQueueSystem::FailedRequestQueue()[7].tryCount, 3);
}

TEST_F(RequestQueue, NothingIsSentBeforeInitYetFocusLossFilesTheWholeQueue) {
    Start();
    Vesk::SetInit(false);
    RequestQueueSystem::AddToQueue(Request("early"));
    RequestQueueSystem::AddToQueue(Request("later"));
    RequestQueueSystem::ForceProcessQueue();
    _sdk->engine->RunFrames(3);
    EXPECT_TRUE(_sent.empty());
    RequestQueueSystem::SaveQueues();
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"early", "later"}));
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
    EXPECT_TRUE(RequestQueueSystem::FailedRequestQueue().empty());
    EXPECT_TRUE(_sdk->log.Contains(LogType::Info, "QUEUE -> {\"queue\":["));
}

TEST_F(RequestQueue, RequestsWithoutAUserAreDroppedAndWithoutAControllerParked) {
    Start(false);
    RequestQueueSystem::AddToQueue(Request("anonymous", ""));
    RequestQueueSystem::AddToQueue(Request("kept"));
    _sdk->engine->RunFrames(2);
    ASSERT_EQ(RequestQueueSystem::FailedRequestQueue().size(), 1u);
    const VeskRequest& parked = RequestQueueSystem::FailedRequestQueue()[0];
    EXPECT_EQ(TypeOf(parked), "kept");
    EXPECT_EQ(parked.tryCount, 1);
    EXPECT_TRUE(RequestQueueSystem::RequestQueue().empty());
}

TEST_F(RequestQueue, AFailedAnswerIsParkedUnderItsTypesUrlAndAnUnreadableOneDropped) {
    Start();
    Vesk* sdk = Vesk::Instance();
    VeskRequest failed = Parked("stale", 2, Now());
    failed.url = "https://old.example/v0/event";
    sdk->gameObject().SendMessage("FailedRequest", ToJson(failed));
    sdk->gameObject().SendMessage("FailedRequest", std::string("{not json"));
    ASSERT_EQ(RequestQueueSystem::FailedRequestQueue().size(), 1u);
    EXPECT_EQ(RequestQueueSystem::FailedRequestQueue()[0].url, std::string(test::kExampleServiceUrl) + "/dev/v1/event");
    EXPECT_TRUE(_sdk->log.Contains(LogType::Warning, "cannot be read"));
    RequestQueueSystem::SetProcessQueues(false);
    sdk->gameObject().SendMessage("SuccessResponse", std::string("{}"));
    EXPECT_TRUE(RequestQueueSystem::processQueues());
}

// A previous run's file, as its last rewrite left it.
void WriteQueueFile(const std::filesystem::path& file, const std::vector<VeskRequest>& requests) {
    QueueData data;
    data.queue = requests;
    std::ofstream(file, std::ios::binary) << ToJson(data);
}

TEST_F(RequestQueue, ReadingTheFileBackMergesItWithWhatIsPendingAndRebuildsUrls) {
    Start();
    VeskRequest stale = Parked("stale url", 4, Now() - 60'000);
    stale.url = "https://old.example/dev/v1/event";
    WriteQueueFile(QueueFile(), {Parked("A", 2, 100), stale, Request("queued")});
    // Pending before the file is read: a newer try of A, a new one, and one already queued.
    RequestQueueSystem::TryAddFailedRequest(Parked("A", 3, 200));
    RequestQueueSystem::TryAddFailedRequest(Parked("C", 1, 300));
    RequestQueueSystem::AddToQueue(Request("queued"));
    RequestQueueSystem::RebuildQueue();

    std::vector<std::string> failed;
    for (const VeskRequest& request : RequestQueueSystem::FailedRequestQueue()) failed.push_back(TypeOf(request));
    EXPECT_EQ(failed, (std::vector<std::string>{"A", "stale url", "C"}));
    const VeskRequest& a = RequestQueueSystem::FailedRequestQueue()[0];
    EXPECT_EQ(a.lastTryTS, 200);
    EXPECT_EQ(RequestQueueSystem::FailedRequestQueue()[1].url, std::string(test::kExampleServiceUrl) + "/dev/v1/event");
    EXPECT_EQ(RequestQueueSystem::FailedRequestQueue()[1].tryCount, 0);
    ASSERT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);

    RequestQueueSystem::FlushQueueFile();
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"A", "stale url", "C", "queued"}));
}

TEST_F(RequestQueue, TheFileFollowsEveryChangeButOnlyAfterThePreviousOneWasRead) {
    Start();
    WriteQueueFile(QueueFile(), {Parked("from the last run", 1, 100)});
    RequestQueueSystem::AddToQueue(Request("new"));
    RequestQueueSystem::FlushQueueFile();
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"from the last run"})) << "never overwritten unread";

    RequestQueueSystem::RebuildQueue();
    RequestQueueSystem::FlushQueueFile();
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"from the last run", "new"}));
    _sdk->engine->Step();  // "from the last run" is due at once (try count 0): the oldest queued goes
    RequestQueueSystem::FlushQueueFile();
    EXPECT_EQ(SentTypes(), (std::vector<std::string>{"new"}));
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"from the last run"}));

    // A save then a new request: the saved ones stay in the file until read back.
    RequestQueueSystem::SaveQueues();
    RequestQueueSystem::AddToQueue(Request("after the save"));
    RequestQueueSystem::FlushQueueFile();
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"from the last run", "after the save"}));
}

TEST_F(RequestQueue, AnUnreadableFileIsSetAsideAndANewOneStarted) {
    std::filesystem::create_directories(_data.Path());
    std::ofstream(QueueFile(), std::ios::binary) << "{\"queue\": [garbage";
    Start();
    RequestQueueSystem::AddToQueue(Request("fresh"));
    RequestQueueSystem::RebuildQueue();
    RequestQueueSystem::FlushQueueFile();
    EXPECT_TRUE(_sdk->log.Contains(LogType::Error, "the queue file cannot be read"));
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(_data.Path())) {
        if (!entry.path().filename().string().starts_with("VESK_REQUEST_QUEUE.unreadable-")) continue;
        ++asides;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "{\"queue\": [garbage");
    }
    EXPECT_EQ(asides, 1);
    // The read failure is reported as an event, and its error line as an error report.
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"fresh", "json_convert_error", "error"}));
}

TEST_F(RequestQueue, WithTheNetworkOffNothingIsSentAndEverythingIsFiled) {
    test::ScopedEnvironment noAddress("VESK_BASE_URL", nullptr);
    EngineOptions options = test::QuietOptions();
    options.dataFolder = _data.Path();
    _sdk = std::make_unique<test::SdkEngine>(options);
    _sdk->AddSdkObject();
    VeskAndroidPlugin::Init();
    Vesk::SetInit(true);
    RequestQueueSystem::RebuildQueue();
    RequestQueueSystem::AddToQueue(Request("kept"));
    _sdk->engine->RunFrames(3);
    EXPECT_EQ(RequestQueueSystem::RequestQueue().size(), 1u);
    int told = 0;
    for (const LogMessage& line : _sdk->log.lines) told += line.text.find("the network is off") != std::string::npos;
    EXPECT_EQ(told, 1) << "the network-off line comes once";
    RequestQueueSystem::FlushQueueFile();
    EXPECT_EQ(FileTypes(), (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace blush
