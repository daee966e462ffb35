// Requests reach the service whatever happens on the way: a run killed with SIGKILL while it
// posts delivers everything in the next run, and a flaky service gets every request once it recovers.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/bridge/VeskOutbox.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/records/EventData.h"
#include "tests/sdk/analytics/SdkTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace blush {
namespace {

constexpr const char* kFolderVariable = "BLUSH_KILLED_RUN_FOLDER";
constexpr const char* kUrlVariable = "BLUSH_KILLED_RUN_URL";
constexpr int kRequests = 6;

// One run of the SDK over `folder`, as a game's start-up leaves it: initialised, the queue read
// back, the controller started (which answers what its outbox kept).
struct SdkRun {
    SdkRun(const std::string& folder, const std::string& url) : sdk(Options(folder, url)) {
        sdk.AddSdkObject();
        Vesk::SetInit(true);
        RequestQueueSystem::RebuildQueue();
        Vesk::StartNativeSide();
    }
    static EngineOptions Options(const std::string& folder, const std::string& url) {
        EngineOptions options = test::WithServiceAddress(url);
        options.dataFolder = folder;
        return options;
    }
    // Queues an event of `type`.
    static void Queue(const std::string& type, const std::string& user = "u-1") {
        EventData body;
        body.type = type;
        body.user_id = user;
        RequestQueueSystem::AddToQueue(VeskRequest(RequestType::EVENT, body));
    }
    // Steps frames, giving the network real time, until `done` holds or `seconds` passed.
    void StepFor(double seconds, const std::function<bool()>& done = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !(done && done())) {
            sdk.engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    test::SdkEngine sdk;
};

std::string Url(const test::LoopbackServer& server) { return "http://127.0.0.1:" + std::to_string(server.Port()); }

// Queues `newRequests` events in a run over `folder` and steps it for `seconds` of wall time.
void RunSdk(const std::string& folder, const std::string& url, int newRequests, double seconds,
            const std::function<bool()>& done = {}) {
    SdkRun run(folder, url);
    for (int i = 0; i < newRequests; ++i) SdkRun::Queue("event_" + std::to_string(i));
    run.StepFor(seconds, done);
}

// The first run, in a process of its own that the test kills: started by the test below.
TEST(KilledRun, FirstRunInAChildProcess) {
    const char* folder = std::getenv(kFolderVariable);
    const char* url = std::getenv(kUrlVariable);
    if (!folder || !url) GTEST_SKIP() << "run by KilledRun.NothingQueuedIsLost in a child process";
    RunSdk(folder, url, kRequests, 60.0);
}

std::string EventType(const std::string& body) {
    EventData event;
    std::string error;
    FromJson(body, event, error);
    return event.type;
}

TEST(KilledRun, NothingQueuedIsLost) {
    test::TempFolder folder;
    test::LoopbackServer server;
    // The service holds every post of the first run, so they are in flight when it is killed.
    server.SetDefaultReply({.status = 200, .body = "{}", .delaySeconds = 30.0});
    const std::string url = Url(server);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KilledRun.FirstRunInAChildProcess";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back(std::string(kFolderVariable) + "=" + folder.Path().string());
    environment.push_back(std::string(kUrlVariable) + "=" + url);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // A post reaches the service (it posts one at a time, so the others wait in its outbox or the
    // queue); the queue file's write of that frame is given time to land, then the run is killed
    // with the post in flight.
    const bool reached = server.WaitForRequests(1, 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(reached) << "the first run never posted";
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::size_t postedBeforeKill = server.RequestCount();


    // The next run, against a service that answers at once.
    server.SetDefaultReply({.status = 200, .body = "{}"});
    const auto allDelivered = [&] {
        std::set<std::string> types;
        for (const test::ReceivedRequest& request : server.Requests()) types.insert(EventType(request.body));
        return types.size() == static_cast<std::size_t>(kRequests);
    };
    RunSdk(folder.Path().string(), url, 0, 30.0, allDelivered);

    std::multiset<std::string> seen;
    for (const test::ReceivedRequest& request : server.Requests()) seen.insert(EventType(request.body));
    for (int i = 0; i < kRequests; ++i) {
        const std::string type = "event_" + std::to_string(i);
        EXPECT_GE(seen.count(type), 1u) << type << " was lost";
        EXPECT_LE(seen.count(type), 2u) << type << " was sent more than once again";
    }
    // Only what was in flight at the kill is sent twice.
    EXPECT_LE(server.RequestCount(), static_cast<std::size_t>(kRequests) + postedBeforeKill);
}

// A service that refuses every other request until it recovers still receives, once, every
// request that had a user id; those without one are never sent.
TEST(FlakyService, ReceivesEveryRequestOnceItRecovers) {
    test::TempFolder folder;
    test::LoopbackServer server;
    std::atomic<int> answered{0};
    server.SetResponder("/dev/v1/event", [&](const test::ReceivedRequest&) {
        const int n = answered++;
        return test::CannedReply{.status = n < 12 && n % 2 == 0 ? 500 : 200, .body = "{}"};
    });
    SdkRun run(folder.Path().string(), Url(server));
    for (int i = 0; i < kRequests + 2; ++i) SdkRun::Queue("event_" + std::to_string(i), i < kRequests ? "u-1" : "");
    const auto delivered = [&] {
        std::set<std::string> types;
        for (const test::ReceivedRequest& request : server.Requests()) types.insert(EventType(request.body));
        return types.size() == static_cast<std::size_t>(kRequests);
    };
    run.StepFor(30.0, [&] {
        return delivered() && RequestQueueSystem::FailedRequestQueue().empty() && RequestQueueSystem::RequestQueue().empty();
    });
    std::set<std::string> types;
    for (const test::ReceivedRequest& request : server.Requests()) types.insert(EventType(request.body));
    EXPECT_EQ(types.size(), static_cast<std::size_t>(kRequests));
    EXPECT_FALSE(types.contains("event_" + std::to_string(kRequests))) << "a request without a user id was sent";
    EXPECT_TRUE(RequestQueueSystem::FailedRequestQueue().empty());
}

// Whether `text` names the event `type` (an outbox entry or the queue file holds the body as a
// JSON text, the type's letters as they are).
bool Holds(const std::string& text, const std::string& type) { return text.find(type) != std::string::npos; }

bool OutboxHolds(const DataFolder& files, const std::string& type) {
    for (const VeskOutbox::Entry& entry : VeskOutbox::ReadAll(files)) {
        if (Holds(entry.requestJson, type)) return true;
    }
    return false;
}

// A post answered FailedRequest is on disk at every moment: its outbox entry goes only once the
// queue file holds the request, so while the file cannot be written (it has no write
// permission) the entry stays, and a kill then loses nothing; once the file is written it goes.
// Both ways an answer comes: from the service, and from the outbox a killed run left.
TEST(FailedPost, LeavesTheOutboxOnlyOnceTheQueueFileHoldsIt) {
    for (const bool leftByAKilledRun : {false, true}) {
        SCOPED_TRACE(leftByAKilledRun ? "answered from the outbox" : "answered by the service");
        test::TempFolder folder;
        test::LoopbackServer server;
        server.SetDefaultReply({.status = 200, .body = "{}"});
        server.SetResponder("/dev/v1/event", [](const test::ReceivedRequest&) {
            return test::CannedReply{.status = 500, .body = "{}"};
        });
        const std::filesystem::path queueFile = folder.Path() / RequestQueueSystem::QUEUE_DATA_FILE;
        if (leftByAKilledRun) {
            // What a run killed mid-post leaves: the post's entry, and no queue file holding it.
            Logger log;
            DataFolder files(log, folder.Path());
            VeskOutbox outbox(files, log);
            EventData body;
            body.type = "kept_event";
            body.user_id = "u-1";
            VeskRequest request;  // as rebuilt from a post, without an engine to make its url
            request.requestType = RequestType::EVENT;
            request.data = ToJson(body);
            request.userId = body.user_id;
            request.tryCount = 1;
            ASSERT_TRUE(outbox.Add(ToJson(request)));
        }
        SdkRun run(folder.Path().string(), Url(server));
        // A queue file without write permission: readable, and every write of it refused.
        std::filesystem::remove(queueFile);
        std::ofstream(queueFile) << R"({"queue":[]})";
        std::filesystem::permissions(queueFile, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
        if (!leftByAKilledRun) SdkRun::Queue("kept_event");

        run.StepFor(10.0, [] { return !RequestQueueSystem::FailedRequestQueue().empty(); });
        ASSERT_FALSE(RequestQueueSystem::FailedRequestQueue().empty()) << "the post was never answered";
        // Frames enough for the file's write to fail and for any removal to run, well within the
        // request's back-off.
        for (int frame = 0; frame < 20; ++frame) {
            run.sdk.engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(OutboxHolds(run.sdk.engine->Files(), "kept_event"))
            << "the request was only in memory: a kill now would lose it";

        std::filesystem::remove(queueFile);
        DataFolder& files = run.sdk.engine->Files();
        const auto filed = [&] {
            const std::optional<std::string> text = files.ReadAllText(RequestQueueSystem::QUEUE_DATA_FILE);
            return text && Holds(*text, "kept_event");
        };
        run.StepFor(10.0, [&] { return filed() && !OutboxHolds(files, "kept_event"); });
        EXPECT_TRUE(filed()) << "the queue file never held the request once it could be written";
        EXPECT_FALSE(OutboxHolds(files, "kept_event")) << "the entry outlived the write that filed its request";
    }
}

// A normal quit waits a moment for the posts in flight: an answer that comes in time is delivered
// (its outbox entry goes), one that does not stays in the outbox for the next start.
TEST(QuitWait, PostsAnsweredInTimeLeaveTheOutboxTheOthersStay) {
    for (const double delay : {0.2, 4.0}) {
        SCOPED_TRACE(delay);
        test::TempFolder folder;
        test::LoopbackServer server;
        server.SetDefaultReply({.status = 200, .body = "{}", .delaySeconds = delay});
        SdkRun run(folder.Path().string(), Url(server));
        SdkRun::Queue("last_words");
        run.sdk.engine->Step();
        ASSERT_TRUE(server.WaitForRequests(1, 10.0));
        run.sdk.engine->Quit();
        std::size_t kept = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path() / "VESK_OUTBOX")) ++kept;
        EXPECT_EQ(kept, delay < Vesk::kQuitWaitSeconds ? 0u : 1u);
    }
}

// A post refused during the quit's wait is answered FailedRequest after the queue file's last
// write: it stays on disk (its outbox entry waits for a write that never comes) and the next run
// sends it again.
TEST(QuitWait, APostRefusedDuringTheWaitIsSentByTheNextRun) {
    test::TempFolder folder;
    test::LoopbackServer server;
    server.SetDefaultReply({.status = 500, .body = "{}", .delaySeconds = 0.2});
    {
        SdkRun run(folder.Path().string(), Url(server));
        SdkRun::Queue("last_words");
        run.sdk.engine->Step();
        ASSERT_TRUE(server.WaitForRequests(1, 10.0));
        run.sdk.engine->Quit();
    }
    server.SetDefaultReply({.status = 200, .body = "{}"});
    const auto sentTwice = [&] {
        std::size_t sent = 0;
        for (const test::ReceivedRequest& request : server.Requests()) sent += EventType(request.body) == "last_words";
        return sent >= 2;
    };
    RunSdk(folder.Path().string(), Url(server), 0, 10.0, sentTwice);
    EXPECT_TRUE(sentTwice()) << "the refused post was lost at the quit";
}

}  // namespace
}  // namespace blush
