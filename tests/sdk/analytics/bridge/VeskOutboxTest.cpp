#include "sdk/analytics/bridge/VeskOutbox.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/analytics/bridge/HttpVeskPostTransport.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/bridge/BridgeTestSupport.h"
#include "tests/support/LoopbackServer.h"

namespace blush {
namespace {

using VeskOutboxRun = test::DesktopControllerRun;

constexpr const char* kBody = R"({"user_id":"u-7","type":"level_up"})";

std::string RecordOf(const VeskPostCall& call) { return ToJson(HttpVeskPostTransport::RebuildRequest(call)); }

TEST_F(VeskOutboxRun, PostsCutOffByTheEndOfARunAreAnsweredFailedOldestFirstByTheNextOne) {
    test::LoopbackServer server;
    server.SetDefaultReply({.body = "late", .delaySeconds = 120.0});
    const VeskPostCall inFlight{server.Url("/dev/v1/event"), kBody, "app", 1, 10};
    const VeskPostCall queued{server.Url("/dev/v1/session"), kBody, "app", 3, 20};
    StartRun();
    VeskAndroidPlugin::VeskPost(inFlight.url, inFlight.body, inFlight.gameID, inFlight.tryCount, inFlight.lastTryTS);
    VeskAndroidPlugin::VeskPost(queued.url, queued.body, queued.gameID, queued.tryCount, queued.lastTryTS);
    ASSERT_TRUE(server.WaitForRequests(1));

    // Long before the reply or the post's own time-out: the exchange in flight is cancelled.
    EndRun();
    EXPECT_EQ(server.RequestCount(), 1u) << "the queued post is dropped, not sent";

    StartRun();
    ASSERT_EQ(Outbox().size(), 2u) << "kept until the answers are delivered";
    EXPECT_TRUE(scene->answers.empty()) << "answers come through the message queue";
    ASSERT_TRUE(StepUntilAnswers(2));
    EXPECT_EQ(scene->answers, (std::vector<std::string>{"FailedRequest(" + RecordOf(inFlight) + ")",
                                                        "FailedRequest(" + RecordOf(queued) + ")"}));
    EXPECT_EQ(outboxAtAnswer, (std::vector<std::size_t>{2, 1})) << "each entry goes right after its own answer";
    EXPECT_TRUE(Outbox().empty());
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(VeskOutboxRun, ACorruptEntryIsLoggedAndKeptAsideAndNumberingGoesOnAfterTheHighest) {
    const std::filesystem::path folder = data.Path() / VeskOutbox::kFolder;
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(data.Path() / name, std::ios::binary) << text;
    };
    const std::string kept = RecordOf({"https://api.vesk.example/dev/v1/open", kBody, "app", 2, 30});
    write(VeskOutbox::EntryName(3), kept);
    write(VeskOutbox::EntryName(7), "garbage\x01");
    write(VeskOutbox::EntryName(9), R"({"url":"x","tryCount":"three"})");
    write(std::string(VeskOutbox::kFolder) + "/notes.txt", "stray");
    write(std::string(VeskOutbox::kFolder) + "/.00000000000000000012.json.tmp.AbC123", "half a reco");

    StartRun();
    EXPECT_EQ(scene->logs.Count(LogType::Error), 3);
    EXPECT_TRUE(scene->logs.Contains(LogType::Error, "'garbage\\x01'"));
    EXPECT_TRUE(scene->logs.Contains(LogType::Error, "tryCount: expected"));
    EXPECT_TRUE(scene->logs.Contains(LogType::Error, "'notes.txt'"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"00000000000000000003.json", "00000000000000000007.json.unreadable",
                                               "00000000000000000009.json.unreadable", "notes.txt"}));
    std::ifstream aside(folder / "00000000000000000007.json.unreadable", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "garbage\x01");

    ASSERT_TRUE(StepUntilAnswers(1));
    EXPECT_EQ(scene->answers, std::vector<std::string>{"FailedRequest(" + kept + ")"});
    EXPECT_TRUE(Outbox().empty());

    controller->SetTransport(nullptr);
    VeskAndroidPlugin::VeskPost("https://api.vesk.example/dev/v1/event", kBody, "app", 1, 40);
    const std::vector<VeskOutbox::Entry> now = Outbox();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].sequence, 10u);

    // A later run leaves what was kept aside alone and says nothing more of it.
    EndRun();
    StartRun();
    EXPECT_EQ(scene->logs.Count(LogType::Error), 1);
    EXPECT_TRUE(scene->logs.Contains(LogType::Error, "'notes.txt'"));
    EXPECT_TRUE(std::filesystem::exists(folder / "00000000000000000009.json.unreadable"));
}

TEST_F(VeskOutboxRun, AFileInTheOutboxFoldersPlaceIsKeptAsideAndANewOutboxStarted) {
    std::ofstream(data.Path() / VeskOutbox::kFolder, std::ios::binary) << "not a folder";
    StartRun();
    EXPECT_EQ(scene->logs.Count(LogType::Error), 1);
    EXPECT_TRUE(scene->logs.Contains(LogType::Error, "VESK_OUTBOX.unreadable"));
    std::ifstream aside(data.Path() / "VESK_OUTBOX.unreadable", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not a folder");

    controller->SetTransport(nullptr);
    VeskAndroidPlugin::VeskPost("https://api.vesk.example/dev/v1/event", kBody, "app", 1, 40);
    EXPECT_EQ(Outbox().size(), 1u);
}

}  // namespace
}  // namespace blush
