#include "sdk/analytics/bridge/DesktopVeskController.h"

#include <algorithm>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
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

TEST(DesktopVeskController, APostIsRecordedAndTracedWithItsFiveValues) {
    BridgeScene scene;
    std::vector<TraceRecord> trace;
    const Subscription sink = scene.engine.Tracing().AddSink([&](const TraceRecord& r) { trace.push_back(r); });
    auto controller = CreateController();
    ASSERT_NE(controller, nullptr);

    VeskAndroidPlugin::VeskPost("https://vesk.example/v1/event", "{\"a\":1}", "game-7", 3, 1'767'225'600'123);

    const VeskPostCall expected{"https://vesk.example/v1/event", "{\"a\":1}", "game-7", 3, 1'767'225'600'123};
    EXPECT_EQ(controller->Posts(), std::vector<VeskPostCall>{expected});
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].type, "native");
    ASSERT_EQ(trace[0].fields.size(), 2u);
    EXPECT_EQ(std::get<std::string>(trace[0].fields[0].second), "VeskPost");
    // The trace holds the arguments as texts in call order, so the try count and the time appear
    // as plain decimal digits.
    EXPECT_EQ(std::get<std::vector<std::string>>(trace[0].fields[1].second),
              (std::vector<std::string>{"https://vesk.example/v1/event", "{\"a\":1}", "game-7", "3",
                                        "1767225600123"}));
    scene.engine.Step();
    EXPECT_TRUE(scene.answers.empty());  // no transport: nothing is sent, nothing answers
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
    // VeskPost takes three texts, an int and a long. The cases are one argument too many, one too
    // few, a long in place of the int, an int in place of the long, and a method name in the wrong
    // case.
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
    // The arguments are checked before anything is recorded, so a refused call leaves no partial
    // post.
    EXPECT_TRUE(controller->Posts().empty());
    // Null texts are read as empty ones, as native strings may be null.
    controller->Call("VeskPost", {NativeValue(), NativeValue(), NativeValue(), NativeValue(1),
                                  NativeValue(std::int64_t{2})});
    EXPECT_EQ(controller->Posts().size(), 1u);
    EXPECT_EQ(controller->Posts()[0].url, "");
}

}  // namespace
}  // namespace blush
