#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/SocialSdk.h"
#include "framework/analytics/StudioAnalytics.h"
#include "game/flow/AnalyticsManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

class AnalyticsStartUp : public ::testing::Test {
protected:
    // Starts the facade in the boot scene with the outside SDKs' timings.
    void Boot(float publisherReadySeconds, bool socialSucceeds = true) {
        // Written before the component is added, so that its start-up can find these timings.
        project.assets.Write("data/OutsideSdkSettings.json",
                             R"({"type": "OutsideSdkSettings", "fields": {"publisherReadySeconds": )" +
                                 std::to_string(publisherReadySeconds) + R"(, "socialInitSeconds": 0.1,
                                 "socialInitSucceeds": )" + (socialSucceeds ? "true" : "false") + "}}");
        GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
        subscription = project.engine->Scenes().AddSceneLoadedListener([this](Scene& scene, LoadSceneMode) {
            // Keeps the time of the first load, with -1 meaning none so far, while the name
            // follows the latest load.
            if (loadedAt < 0.0) loadedAt = project.engine->Clock().GameTime();
            loaded = scene.Name();
        });
    }
    // Adding 0.5 rounds to the nearest frame, so 1.9 s gives 114 frames even if the product falls
    // just short of it.
    void RunFor(double seconds) { project.engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    test::LevelProject project;
    Subscription subscription;
    double loadedAt = -1.0;
    std::string loaded;
};

TEST_F(AnalyticsStartUp, ReadyClientsStillWaitTwoSecondsOfGameTime) {
    Boot(0.0f);
    RunFor(1.9);
    EXPECT_TRUE(loaded.empty());
    RunFor(1.0);
    EXPECT_EQ(loaded, "GameScene1");
    // The facade calls the load one frame after 2 s; the load itself takes a few frames.
    EXPECT_GE(loadedAt, 2.0);
    EXPECT_LE(loadedAt, 2.0 + 7.0 / 60.0);
}

TEST_F(AnalyticsStartUp, ASlowPublisherClientDelaysTheFirstLevel) {
    Boot(5.0f);
    // Well past the two-second minimum, so here it is the publisher client that holds the load
    // back.
    RunFor(4.9);
    EXPECT_TRUE(loaded.empty());
    RunFor(0.5);
    EXPECT_EQ(loaded, "GameScene1");
    EXPECT_GE(loadedAt, 5.0);
}

TEST_F(AnalyticsStartUp, AClientThatNeverBecomesReadyTimesOut) {
    Boot(-1.0f);
    // The two runs bracket the timeout: nothing at 990 s, loaded by 1000 s.
    RunFor(990.0);
    EXPECT_TRUE(loaded.empty());
    RunFor(10.0);
    EXPECT_EQ(loaded, "GameScene1");
    EXPECT_GE(loadedAt, 999.0);
}

// The studio's own client as the facade sees it: ready when told, recording its reports.
class FakeStudio final : public StudioAnalytics {
public:
    FakeStudio(bool& ready, std::vector<std::string>& reports) : _ready(ready), _reports(reports) {}
    bool IsInit() const override { return _ready; }
    void Level(StudioLevelEvent event, std::optional<int> score) override {
        _reports.push_back(std::to_string(static_cast<int>(event)) + (score ? " score " + std::to_string(*score) : ""));
    }

private:
    bool& _ready;
    std::vector<std::string>& _reports;
};

TEST_F(AnalyticsStartUp, TheFirstLevelWaitsForTheStudioClientTooWithinTheSameTimeOut) {
    bool ready = false;
    std::vector<std::string> reports;
    StudioAnalytics::Install(std::make_unique<FakeStudio>(ready, reports));
    Boot(0.0f);
    RunFor(4.0);
    EXPECT_TRUE(loaded.empty()) << "the studio client is not ready";
    ready = true;
    RunFor(0.5);
    EXPECT_EQ(loaded, "GameScene1");
    EXPECT_GE(loadedAt, 4.0);

    AnalyticsManager::LogLevelStartEvent(3);
    AnalyticsManager::LogLevelFailEvent(3);
    AnalyticsManager::LogLevelCompleteEvent(3, 85);
    EXPECT_EQ(reports, (std::vector<std::string>{"1", "2", "3 score 85"}));
}

TEST_F(AnalyticsStartUp, TheSocialSdkIsInitialisedThenTheAppActivatedAndTheFacadeSurvives) {
    Boot(0.0f);
    // Init is recorded before any frame has run; the activation has to wait for it to finish.
    EXPECT_TRUE(SocialSdk::Calls().size() == 1 && SocialSdk::Calls()[0].kind == SocialSdk::Kind::Init);
    RunFor(3.0);
    ASSERT_EQ(SocialSdk::Calls().size(), 2u);
    EXPECT_EQ(SocialSdk::Calls()[1].kind, SocialSdk::Kind::ActivateApp);
    EXPECT_NE(project.engine->FindObjectOfType<AnalyticsManager>(), nullptr);
}

TEST_F(AnalyticsStartUp, AFailedSocialInitialisationIsOnlyLogged) {
    // Captures from before Boot, so that start-up lines are not lost.
    test::LogCapture capture(*project.engine);
    Boot(0.0f, false);
    RunFor(3.0);
    // The one call is Init: after a failure the app is not activated, yet the level still loads.
    EXPECT_EQ(SocialSdk::Calls().size(), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Info, "Failed to initialize the social-network SDK"));
    EXPECT_EQ(loaded, "GameScene1");
}

}  // namespace
}  // namespace blush
