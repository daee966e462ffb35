#include "engine/platform/SocialSdk.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// An engine of 1/8 s frames with the given social SDK settings (none when empty).
struct SocialRun {
    explicit SocialRun(const std::string& fields, bool withAsset = true) {
        if (withAsset) {
            assets.Write("data/OutsideSdkSettings.json",
                         R"({"type": "OutsideSdkSettings", "fields": {)" + fields + "}}");
        }
        EngineOptions options = test::QuietOptions();
        options.step = 0.125;
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        logs = std::make_unique<test::LogCapture>(*engine);
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> logs;
};

TEST(SocialSdk, InitCompletesInALaterFrameAndCallsItsCallbackOnce) {
    struct Case {
        std::string name;
        std::string fields;
        bool withAsset;
        int callbackFrame;  // -1: never within 12 frames
        bool initialized;
    };
    const std::vector<Case> cases = {
        {"at the next frame", R"("socialInitSeconds": 0)", true, 1, true},
        {"after half a second", R"("socialInitSeconds": 0.5)", true, 4, true},
        {"failing", R"("socialInitSeconds": 0.25, "socialInitSucceeds": false)", true, 2, false},
        {"never", R"("socialInitSeconds": -1)", true, -1, false},
        {"no asset: a quarter second", "", false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocialRun run(c.fields, c.withAsset);
        int calls = 0;
        int calledInFrame = -1;
        bool initializedInCallback = false;
        SocialSdk::Init([&] {
            ++calls;
            calledInFrame = static_cast<int>(run.engine->Clock().FrameCount());
            initializedInCallback = SocialSdk::IsInitialized();
        });
        EXPECT_EQ(calls, 0);  // never inside the call
        EXPECT_FALSE(SocialSdk::IsInitialized());
        run.engine->RunFrames(12);
        EXPECT_EQ(calls, c.callbackFrame < 0 ? 0 : 1);
        EXPECT_EQ(calledInFrame, c.callbackFrame);
        EXPECT_EQ(SocialSdk::IsInitialized(), c.initialized);
        if (c.callbackFrame >= 0) {
            EXPECT_EQ(initializedInCallback, c.initialized);
        }
    }
}

TEST(SocialSdk, InitsWhileRunningJoinItAndInitWhenInitialisedAnswersNextFrame) {
    SocialRun run(R"("socialInitSeconds": 0.25)");
    std::vector<std::string> order;
    SocialSdk::Init([&] { order.push_back("first"); });
    run.engine->Step();
    SocialSdk::Init([&] { order.push_back("second"); });
    SocialSdk::Init(nullptr);
    run.engine->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    SocialSdk::Init([&] { order.push_back("third"); });
    EXPECT_EQ(order.size(), 2u);
    run.engine->Step();
    run.engine->RunFrames(4);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(SocialSdk::Calls().size(), 4u);
}

TEST(SocialSdk, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    SocialRun run(R"("socialInitSeconds": 0)");
    bool secondRan = false;
    SocialSdk::Init([] { throw std::runtime_error("callback broke"); });
    SocialSdk::Init([&] { secondRan = true; });
    run.engine->Step();
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(run.logs->Contains(LogType::Exception, "callback broke"));
}

TEST(SocialSdk, ActivateAppIsRecordedBeforeAndAfterInitialisation) {
    SocialRun run(R"("socialInitSeconds": 0)");
    SocialSdk::ActivateApp();
    EXPECT_TRUE(run.logs->Contains(LogType::Warning, "app activated before initialisation"));
    SocialSdk::Init([] { SocialSdk::ActivateApp(); });
    run.engine->RunFrames(2);
    const auto& calls = SocialSdk::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, SocialSdk::Kind::ActivateApp);
    EXPECT_FALSE(calls[0].initialized);
    EXPECT_EQ(calls[1].kind, SocialSdk::Kind::Init);
    EXPECT_EQ(calls[1].frame, 0);
    EXPECT_EQ(calls[2].kind, SocialSdk::Kind::ActivateApp);
    EXPECT_TRUE(calls[2].initialized);
    EXPECT_EQ(calls[2].frame, 1);
    EXPECT_TRUE(run.logs->Contains(LogType::Info, "Social SDK: app activated"));
}

}  // namespace
}  // namespace blush
