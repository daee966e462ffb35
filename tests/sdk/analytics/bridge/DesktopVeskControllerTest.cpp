#include "sdk/analytics/bridge/DesktopVeskController.h"

#include <algorithm>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/bridge/HttpVeskPostTransport.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/bridge/VeskOutbox.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/sdk/analytics/bridge/BridgeTestSupport.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

using test::BridgeScene;

// The folder decides whether a stored id is found and the seed decides which id is made, so tests
// can vary one and hold the other.
EngineOptions InFolder(const std::filesystem::path& folder, std::uint32_t seed = 0) {
    EngineOptions options = test::QuietOptions();
    options.dataFolder = folder;
    options.seed = seed;
    return options;
}

// Initialises the plugin and returns its controller as the desktop class. The result is null when
// there is no controller or it is of another class, which is why most callers assert on it first.
std::shared_ptr<DesktopVeskController> CreateController() {
    VeskAndroidPlugin::Init();
    return std::dynamic_pointer_cast<DesktopVeskController>(VeskAndroidPlugin::Controller());
}

TEST(DesktopVeskController, TheAdvertisingIdIsMadeOnceAndKeptAcrossRunsWithTheSameDataFolder) {
    test::TempFolder folder;
    std::string first;
    {
        // The inner scope ends this engine before the next one opens the same folder, as two runs
        // of the game would.
        BridgeScene scene(InFolder(folder.Path(), 1));
        VeskAndroidPlugin::Init();
        first = VeskAndroidPlugin::FetchAdId();
        EXPECT_TRUE(DesktopVeskController::IsAdId(first)) << first;
        EXPECT_EQ(scene.engine.Files().ReadAllText(DesktopVeskController::kAdIdFile), first);
    }
    {
        // Another seed would make another id: this one can only come from the file.
        BridgeScene scene(InFolder(folder.Path(), 2));
        VeskAndroidPlugin::Init();
        EXPECT_EQ(VeskAndroidPlugin::IDFA(), first);
    }
    test::TempFolder elsewhere;
    // Same seed as the second run but an empty folder. The id now differs from the first, which
    // confirms that the second run read its id from the file and did not make it.
    BridgeScene fresh(InFolder(elsewhere.Path(), 2));
    VeskAndroidPlugin::Init();
    const std::string other = VeskAndroidPlugin::IDFA();
    EXPECT_TRUE(DesktopVeskController::IsAdId(other)) << other;
    EXPECT_NE(other, first);
}

TEST(DesktopVeskController, MakingTheIdLeavesTheGamesSeededDrawsAlone) {
    BridgeScene scene(InFolder({}, 5));
    // The generator's state is compared as a whole, so even one draw taken for the id would show.
    // Such a draw would shift all the later random results of a seeded game.
    const Random::State before = scene.engine.Rng().GetState();
    auto controller = CreateController();
    ASSERT_NE(controller, nullptr);
    const std::string id = controller->FetchAdId();
    EXPECT_EQ(scene.engine.Rng().GetState(), before);
    // The text has groups of 8-4-4-4-12 digits, so index 14 (8 + 1 + 4 + 1) is the first digit of
    // the third group and index 19 (14 + 4 + 1) the first of the fourth.
    EXPECT_EQ(id[14], '4');                              // version 4
    // The digits 8, 9, a and b are those whose two highest bits are 1 and 0.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);  // variant 10
}

TEST(DesktopVeskController, WithTheFixedProfileTheSameSeedMakesTheSameId) {
    test::TempFolder a;
    test::TempFolder b;
    std::string first;
    {
        BridgeScene scene(InFolder(a.Path(), 9));
        VeskAndroidPlugin::Init();
        first = VeskAndroidPlugin::IDFA();
    }
    // A second folder is used so that the equal id has to come from the equal seed and not from a
    // stored file.
    BridgeScene scene(InFolder(b.Path(), 9));
    VeskAndroidPlugin::Init();
    EXPECT_EQ(VeskAndroidPlugin::IDFA(), first);
}

TEST(DesktopVeskController, AnUnreadableIdFileIsReplacedWithAnError) {
    // The third text has the right length of 36 but no dashes. The last has the dashes in place
    // but ends in g, which is not a hex digit, so checking length or shape alone would let one of
    // them through.
    for (const char* stored : {"", "not an id", "0123456789ABCDEF0123456789ABCDEF0123",
                               "01234567-89ab-4def-8123-456789abcdeg"}) {
        SCOPED_TRACE(stored);
        BridgeScene scene;
        ASSERT_TRUE(scene.engine.Files().WriteAllText(DesktopVeskController::kAdIdFile, stored));
        auto controller = CreateController();
        ASSERT_NE(controller, nullptr);
        const std::string id = controller->FetchAdId();
        EXPECT_TRUE(DesktopVeskController::IsAdId(id)) << id;
        EXPECT_TRUE(scene.logs.Contains(LogType::Error, "expected an advertising id"));
        // The new id must also replace the bad text on disk, or the next run would report the
        // error again and could end up with another id.
        EXPECT_EQ(scene.engine.Files().ReadAllText(DesktopVeskController::kAdIdFile), id);
    }
}

TEST(DesktopVeskController, AStoredIdWithALineEndIsRead) {
    BridgeScene scene;
    const std::string stored = "01234567-89ab-4def-8123-456789abcdef";
    ASSERT_TRUE(scene.engine.Files().WriteAllText(DesktopVeskController::kAdIdFile, stored + "\n"));
    // The line end is dropped from the result, and the file counts as valid, so no error is
    // logged.
    EXPECT_EQ(CreateController()->FetchAdId(), stored);
    EXPECT_EQ(scene.logs.Count(LogType::Error), 0);
}

TEST(DesktopVeskController, TheAlertIsLoggedAndAnsweredThroughTheMessageQueueNextFrame) {
    BridgeScene scene;
    VeskAndroidPlugin::Init();
    VeskAndroidPlugin::showAlertDialog("Consent", "Please choose");

    EXPECT_TRUE(scene.logs.Contains(LogType::Info, "Consent: Please choose"));
    EXPECT_TRUE(scene.answers.empty());  // never inside the call
    EXPECT_FALSE(scene.engine.Messages().Empty());
    scene.engine.Step();
    // The alert's answer carries no text, so the recorder writes the bare method name without
    // brackets.
    EXPECT_EQ(scene.answers, (std::vector<std::string>{"ShowAlertCallBack"}));
    // The decoy listens for the same methods, so its silence shows that the message went to one
    // object by name and was not broadcast.
    EXPECT_TRUE(scene.decoyAnswers.empty());
}

// Keeps what it is handed, with the outbox as it was at that moment.
class RecordingTransport final : public VeskPostTransport {
public:
    void Send(const VeskPostCall& call, const VeskCallbacks&) override {
        sent.push_back(call);
        outboxAtSend.push_back(VeskOutbox::ReadAll(Engine::Current().Files()));
    }

    std::vector<VeskPostCall> sent;
    std::vector<std::vector<VeskOutbox::Entry>> outboxAtSend;
};

TEST(DesktopVeskController, APostIsTracedThenWrittenToTheOutboxThenHandedToTheTransport) {
    BridgeScene scene;
    std::vector<TraceRecord> trace;
    const Subscription sink = scene.engine.Tracing().AddSink([&](const TraceRecord& r) { trace.push_back(r); });
    auto controller = CreateController();
    ASSERT_NE(controller, nullptr);
    auto owned = std::make_unique<RecordingTransport>();
    RecordingTransport& transport = *owned;
    controller->SetTransport(std::move(owned));

    VeskAndroidPlugin::VeskPost("https://vesk.example/dev/v1/event", "{\"user_id\":\"u\"}", "game-7", 3,
                                1'767'225'600'123);

    const VeskPostCall expected{"https://vesk.example/dev/v1/event", "{\"user_id\":\"u\"}", "game-7", 3,
                                1'767'225'600'123};
    EXPECT_EQ(controller->RecentPosts(), std::vector<VeskPostCall>{expected});
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].type, "native");
    ASSERT_EQ(trace[0].fields.size(), 2u);
    EXPECT_EQ(std::get<std::string>(trace[0].fields[0].second), "VeskPost");
    EXPECT_EQ(std::get<std::vector<std::string>>(trace[0].fields[1].second),
              (std::vector<std::string>{"https://vesk.example/dev/v1/event", "{\"user_id\":\"u\"}", "game-7", "3",
                                        "1767225600123"}));
    ASSERT_EQ(transport.sent, std::vector<VeskPostCall>{expected});
    ASSERT_EQ(transport.outboxAtSend[0].size(), 1u);
    EXPECT_EQ(transport.outboxAtSend[0][0].requestJson, ToJson(HttpVeskPostTransport::RebuildRequest(expected)));
    scene.engine.Step();
    EXPECT_TRUE(scene.answers.empty());  // the transport never answered
    EXPECT_EQ(VeskOutbox::ReadAll(scene.engine.Files()).size(), 1u);
}

TEST(DesktopVeskController, OnlyTheLastPostsStayInView) {
    BridgeScene scene;
    auto controller = CreateController();
    ASSERT_NE(controller, nullptr);
    controller->SetTransport(nullptr);
    const auto count = static_cast<std::int32_t>(DesktopVeskController::kRecentPostCount);
    for (std::int32_t i = 0; i <= count; ++i)
        VeskAndroidPlugin::VeskPost("https://vesk.example/dev/v1/event", "{}", "g", i, 0);
    const std::vector<VeskPostCall> view = controller->RecentPosts();
    ASSERT_EQ(view.size(), DesktopVeskController::kRecentPostCount);
    EXPECT_EQ(view.front().tryCount, 1);
    EXPECT_EQ(view.back().tryCount, count);
    EXPECT_TRUE(scene.logs.Contains(LogType::Info, "no transport for posts"));
}

// Answers each post at once from a worker thread, as the HTTP transport does.
class ThreadedTransport final : public VeskPostTransport {
public:
    ~ThreadedTransport() override {
        // A std::thread destroyed while still joinable ends the process, so the workers are joined
        // here. This also makes destroying the transport a point after which every answer has been
        // given.
        for (std::thread& worker : _workers) worker.join();
    }
    void Send(const VeskPostCall& call, const VeskCallbacks& answer) override {
        // The call and the callbacks are captured by copy, because the worker may still run after
        // Send has returned and its reference arguments are gone.
        _workers.emplace_back([call, answer] {
            // The try count picks the outcome: the post with 1 below succeeds and the one with 2
            // fails.
            if (call.tryCount == 1)
                answer.SuccessResponse("ok " + call.url);
            else
                answer.FailedRequest("{\"url\":\"" + call.url + "\"}");
        });
    }

private:
    std::vector<std::thread> _workers;
};

TEST(DesktopVeskController, ATransportAnswersFromItsThreadThroughTheQueueByObjectAndMethodName) {
    BridgeScene scene;
    auto controller = CreateController();
    ASSERT_NE(controller, nullptr);
    controller->SetTransport(std::make_unique<ThreadedTransport>());
    VeskAndroidPlugin::VeskPost("https://a.example/x", "{}", "app", 1, 10);
    VeskAndroidPlugin::VeskPost("https://b.example/y", "{}", "app", 2, 20);
    controller->SetTransport(nullptr);  // joins the workers: both answers are posted

    // Both answers are waiting in the queue by now, yet the recorder has none: they are delivered
    // by Step, on the engine's thread.
    EXPECT_TRUE(scene.answers.empty());
    scene.engine.Step();
    ASSERT_EQ(scene.answers.size(), 2u);
    // The two workers may post in either order. Sorting puts FailedRequest before SuccessResponse
    // and makes the checks below independent of timing.
    std::sort(scene.answers.begin(), scene.answers.end());
    EXPECT_EQ(scene.answers[0], "FailedRequest({\"url\":\"https://b.example/y\"})");
    EXPECT_EQ(scene.answers[1], "SuccessResponse(ok https://a.example/x)");
    EXPECT_TRUE(scene.decoyAnswers.empty());
}

TEST(DesktopVeskController, CallsThatDoNotFitItsMethodsThrowBridgeErrors) {
    BridgeScene scene;
    auto controller = CreateController();
    ASSERT_NE(controller, nullptr);
    const struct {
        const char* method;
        NativeArgs args;
    } cases[] = {
        {"FetchAdId", {NativeValue("extra")}},
        {"showAlertDialog", {NativeValue("only a title")}},
        {"VeskPost", {NativeValue("u"), NativeValue("b"), NativeValue("g"), NativeValue(std::int64_t{1}),
                      NativeValue(std::int64_t{2})}},
        {"VeskPost", {NativeValue("u"), NativeValue("b"), NativeValue("g"), NativeValue(1), NativeValue(2)}},
        {"fetchAdId", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_THROW(controller->Call(c.method, c.args), NativeBridgeError);
    }
    EXPECT_TRUE(controller->RecentPosts().empty());
    // Null texts are read as empty ones, as native strings may be null.
    controller->Call("VeskPost", {NativeValue(), NativeValue(), NativeValue(), NativeValue(1),
                                  NativeValue(std::int64_t{2})});
    ASSERT_EQ(controller->RecentPosts().size(), 1u);
    EXPECT_EQ(controller->RecentPosts()[0].url, "");
}

}  // namespace
}  // namespace blush
