#include "engine/platform/PublisherAnalytics.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/OutsideSdkSettings.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// An engine of 1/8 s frames whose assets folder holds only the given settings file (none when
// `settings` is empty).
struct SdkRun {
    explicit SdkRun(const std::string& settings) {
        if (!settings.empty()) assets.Write("data/OutsideSdkSettings.json", settings);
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

std::string Settings(const std::string& fields) {
    return R"({"type": "OutsideSdkSettings", "fields": {)" + fields + "}}";
}

TEST(PublisherAnalytics, BecomesReadyAsTheSettingSays) {
    struct Case {
        std::string name;
        std::string file;
        int readyFrame;  // first frame after which it reports ready; 0: before any frame; -1: never
        LogType logged;  // a line of this level is expected (Info: no warning or error)
    };
    const std::vector<Case> cases = {
        {"a quarter second", Settings(R"("publisherReadySeconds": 0.25)"), 2, LogType::Info},
        {"at once", Settings(R"("publisherReadySeconds": 0)"), 0, LogType::Info},
        {"never", Settings(R"("publisherReadySeconds": -1)"), -1, LogType::Info},
        {"no asset: half a second", "", 4, LogType::Warning},
        {"malformed asset", "{\"type\": \"OutsideSdkSettings\", ", 4, LogType::Warning},
        {"mistyped field", Settings(R"("publisherReadySeconds": "soon")"), 4, LogType::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdkRun run(c.file);
        std::vector<bool> ready{PublisherAnalytics::IsReady()};
        for (int frame = 1; frame <= 12; ++frame) {
            run.engine->Step();
            ready.push_back(PublisherAnalytics::IsReady());
        }
        for (int frame = 0; frame <= 12; ++frame) {
            const bool expected = c.readyFrame >= 0 && frame >= c.readyFrame;
            EXPECT_EQ(ready[static_cast<std::size_t>(frame)], expected) << "after frame " << frame;
        }
        if (c.logged == LogType::Info) {
            EXPECT_EQ(run.logs->Count(LogType::Warning) + run.logs->Count(LogType::Error), 0);
        } else {
            EXPECT_GE(run.logs->Count(c.logged), 1);
        }
    }
}

TEST(PublisherAnalytics, RecordsEveryCallWithItsParametersInOrderReadyOrNot) {
    SdkRun run(Settings(R"("publisherReadySeconds": 0.25)"));
    PublisherAnalytics::LevelStarted(3);
    run.engine->RunFrames(2);
    PublisherParameters parameters;
    parameters.SetInt("score", 85).SetInt("stars", 2).SetInt("score", 90);
    PublisherAnalytics::LevelCompleted(3, parameters);
    PublisherAnalytics::LevelFailed(4);
    PublisherAnalytics::LevelFailed(4, PublisherParameters().SetInt("score", 12));
    PublisherAnalytics::LevelStarted(5, PublisherParameters());

    const auto& calls = PublisherAnalytics::Calls();
    ASSERT_EQ(calls.size(), 5u);
    using Kind = PublisherAnalytics::Kind;
    const Kind kinds[] = {Kind::LevelStarted, Kind::LevelCompleted, Kind::LevelFailed, Kind::LevelFailed,
                          Kind::LevelStarted};
    const int levels[] = {3, 3, 4, 4, 5};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, kinds[i]) << i;
        EXPECT_EQ(calls[i].level, levels[i]) << i;
        EXPECT_EQ(calls[i].ready, i > 0) << i;
        EXPECT_EQ(calls[i].frame, i == 0 ? 0 : 2) << i;
    }
    EXPECT_FALSE(calls[0].parameters.has_value());
    EXPECT_FALSE(calls[2].parameters.has_value());
    ASSERT_TRUE(calls[1].parameters.has_value());
    const std::vector<PublisherParameters::Entry> expected = {{"score", 90}, {"stars", 2}};
    EXPECT_EQ(calls[1].parameters->Entries(), expected);
    EXPECT_EQ(calls[3].parameters->GetInt("score"), 12);
    EXPECT_EQ(calls[3].parameters->GetInt("stars"), std::nullopt);
    ASSERT_TRUE(calls[4].parameters.has_value());
    EXPECT_TRUE(calls[4].parameters->Empty());

    EXPECT_TRUE(run.logs->Contains(LogType::Info, "Publisher analytics: level started 3 (not ready yet: kept)"));
    EXPECT_TRUE(run.logs->Contains(LogType::Info, "Publisher analytics: level completed 3 {score: 90, stars: 2}"));
    EXPECT_TRUE(run.logs->Contains(LogType::Info, "Publisher analytics: level failed 4 {score: 12}"));

    PublisherAnalytics::ClearCalls();
    EXPECT_TRUE(PublisherAnalytics::Calls().empty());
}

TEST(PublisherAnalytics, TheSettingsAreLoadedOncePerEngine) {
    SdkRun run(Settings(R"("publisherReadySeconds": 0)"));
    EXPECT_TRUE(PublisherAnalytics::IsReady());
    run.assets.Write("data/OutsideSdkSettings.json", Settings(R"("publisherReadySeconds": -1)"));
    EXPECT_TRUE(PublisherAnalytics::IsReady());
    EXPECT_EQ(OutsideSdkSettings::Of(*run.engine).publisherReadySeconds, 0.0f);
    {
        SdkRun fresh(Settings(R"("publisherReadySeconds": -1)"));
        EXPECT_FALSE(PublisherAnalytics::IsReady());
        EXPECT_TRUE(PublisherAnalytics::Calls().empty());
    }
}

TEST(PublisherAnalytics, TheShippedSettingsAreReadWithoutComplaint) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    const OutsideSdkSettings& settings = OutsideSdkSettings::Of(engine);
    EXPECT_EQ(logs.Count(LogType::Warning) + logs.Count(LogType::Error), 0);
    EXPECT_GE(settings.publisherReadySeconds, 0.0f);
    EXPECT_GE(settings.socialInitSeconds, 0.0f);
    EXPECT_TRUE(settings.socialInitSucceeds);
}

}  // namespace
}  // namespace blush
