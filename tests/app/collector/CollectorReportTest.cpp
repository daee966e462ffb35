#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/collector/CollectorCommand.h"
#include "app/collector/ReportCommand.h"
#include "app/collector/ReportFigures.h"
#include "app/collector/ReportJson.h"
#include "tests/app/collector/CollectorTestSupport.h"
#include "tests/app/collector/StoreBackends.h"

namespace blush::collector::test {
namespace {

// A database made through the store's own insert path: two players of the test app, one of
// another app; in a SQLite file and in a PostgreSQL database, which must give the same report.
class CollectorReport : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        BLUSH_REQUIRE_STORE(_fresh);
        std::string error;
        auto store = CollectorStore::Open(File(), error);
        ASSERT_TRUE(store) << error;
        const auto add = [&](RequestType type, const std::string& body,
                             const std::string& app = kApp) {
            std::string reason;
            auto fields = BodyFields::Read(body, type == RequestType::REVENUE, reason);
            ASSERT_TRUE(fields) << reason;
            const CollectedRequest request{
                Utilities::ToLowerString(type), app, "{}", body, 1767225600000, *fields, "{}"};
            ASSERT_TRUE(store->Add(request, error)) << error;
        };
        add(RequestType::INIT, ToJson(WithHead(InitData{}, "A")));
        add(RequestType::INIT, ToJson(WithHead(InitData{}, "B")));
        add(RequestType::SESSION, Session("A", 1767225600000, 60.0));
        add(RequestType::SESSION, Session("A", 1767225700000, 30.0));
        add(RequestType::SESSION, Session("B", 1767225600000, 45.0));
        add(RequestType::PROGRESSION, Progression("A", "level_failed", 1, 1, 4.0));
        const std::string completion = Progression("A", "level_completed", 1, 2, 12.3);
        for (int i = 0; i < 3; ++i)
            add(RequestType::PROGRESSION, completion);  // resent twice
        // B quits level 1 and comes back to complete the same try.
        add(RequestType::PROGRESSION, Progression("B", "level_quit", 1, 1, 5.0));
        add(RequestType::PROGRESSION, Progression("B", "level_completed", 1, 1, 20.0));
        add(RequestType::PROGRESSION, Progression("B", "level_completed", 2, 1, 30.0));
        add(RequestType::EVENT, Event("A", "user_identity"));
        add(RequestType::EVENT, Event("B", "user_identity"));
        add(RequestType::EVENT, Event("A", "tutorial_done"));
        add(RequestType::MONITORING, FrameRate("A", "critical_fps", 1, 12.5));
        add(RequestType::MONITORING, FrameRate("B", "critical_fps", 1, 9.0));
        add(RequestType::MONITORING, FrameRate("A", "low_avg_fps", 2, 28.3));
        add(RequestType::MONITORING, ErrorReport("A", "Missing texture\nlips", 1));
        add(RequestType::MONITORING, ErrorReport("B", "Missing texture\nlips", 1));
        add(RequestType::MONITORING, ErrorReport("A", "Null reference", 2));
        add(RequestType::REVENUE, Revenue("A", "iap", "0.99", "USD"));
        add(RequestType::REVENUE, Revenue("B", "iap", "1.99", "USD"));
        add(RequestType::INIT, ToJson(WithHead(InitData{}, "C")), "other-app");
        add(RequestType::EVENT, Event("C", "other_only"), "other-app");
    }

    const std::string& File() const { return _fresh.location; }

    // The command's output; its exit code must be 0.
    std::string Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"report", "--db", File()});
        std::ostringstream out, err;
        EXPECT_EQ(RunCollector(args, out, err, [] {}), kCollectorDone) << err.str();
        return out.str();
    }

private:
    FreshStore _fresh{GetParam()};
};

TEST_P(CollectorReport, SumsUpTheStoredRequestsOfOneApp) {
    std::string error;
    const auto store = CollectorStore::OpenForReading(File(), error);
    ASSERT_TRUE(store) << error;
    const ReportFigures report = ReportFigures::Compute(*store->Requests(kApp, error), kApp);

    ASSERT_EQ(report.requests.size(), 7u);
    EXPECT_EQ(report.requests[3].endpoint, "progression");
    EXPECT_EQ(report.requests[3].stored, 5);
    EXPECT_EQ(report.requests[3].resends, 2);
    EXPECT_EQ(report.installs, 2);
    EXPECT_EQ(report.sessions.count, 3);
    EXPECT_EQ(report.sessions.medianSeconds, 45.0);
    EXPECT_EQ(report.sessions.totalSeconds, 135.0);

    ASSERT_EQ(report.levels.size(), 2u);
    const ReportFigures::Level& first = report.levels[0];
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.started, 3) << "(A, try 1), (A, try 2) and (B, try 1)";
    EXPECT_EQ(first.completed, 2);
    EXPECT_EQ(first.failed, 1);
    EXPECT_EQ(first.quit, 1);
    EXPECT_EQ(first.medianTryCount, 1.5);
    EXPECT_DOUBLE_EQ(first.medianDuration.value_or(0.0), 16.15);
    EXPECT_EQ(report.levels[1].started, 1);
    EXPECT_EQ(report.levels[1].medianDuration, 30.0);

    ASSERT_EQ(report.events.size(), 2u);
    EXPECT_EQ(report.events[0].type, "user_identity");
    EXPECT_EQ(report.events[0].count, 2);
    EXPECT_EQ(report.events[1].type, "tutorial_done");

    ASSERT_EQ(report.frameRates.size(), 2u);
    EXPECT_EQ(report.frameRates[0].criticalCount, 2);
    EXPECT_EQ(report.frameRates[0].lowestCritical, 9.0);
    EXPECT_EQ(report.frameRates[0].lowAverageCount, 0);
    EXPECT_EQ(report.frameRates[1].lowestAverage, 28.3);

    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_EQ(report.errors[0].text, "Missing texture\nlips");
    EXPECT_EQ(report.errors[0].count, 2);
    EXPECT_EQ(report.errors[1].text, "Null reference");

    ASSERT_EQ(report.revenue.size(), 1u);
    EXPECT_EQ(report.revenue[0].count, 2);
    EXPECT_EQ(report.revenue[0].withAmount, 2);
    EXPECT_DOUBLE_EQ(report.revenue[0].sum, 2.98);
    EXPECT_EQ(report.resends, 2);
    EXPECT_EQ(report.resentBodies, 1);
}

TEST_P(CollectorReport, WritesItsTablesInAlignedColumns) {
    const std::string text = Run({"--app", kApp});
    EXPECT_TRUE(text.starts_with("report for the app test-app\n")) << text;
    EXPECT_NE(text.find("\ninstalls: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nsessions: 3 (median 45 s, total 135 s)\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("\n  level  started  completed  failed  quit  median tries  median seconds\n"
                  "      1        3          2       1     1           1.5           16.15\n"
                  "      2        1          1       0     0             1              30\n"),
        std::string::npos)
        << text;
    // A stack of lines stays on its row.
    EXPECT_NE(text.find("\n      2  error  Missing texture lips\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  iap   USD           2            2  2.98\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nresends: 2 (1 bodies)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("other_only"), std::string::npos);
}

TEST_P(CollectorReport, WritesOneJsonObjectOfTheSameFigures) {
    for (const bool oneApp : {true, false}) {
        SCOPED_TRACE(oneApp ? "one app" : "every app");
        const std::string json = Run(oneApp ? std::vector<std::string>{"--json", "--app", kApp}
                                            : std::vector<std::string>{"--json"});
        rapidjson::Document report;
        report.Parse(json.c_str());
        ASSERT_FALSE(report.HasParseError()) << json;
        ASSERT_TRUE(report.IsObject());
        EXPECT_EQ(report["app"].IsNull(), !oneApp);
        EXPECT_EQ(report["installs"].GetInt(), oneApp ? 2 : 3);
        EXPECT_EQ(report["requests"][4]["stored"].GetInt(), oneApp ? 3 : 4);
        EXPECT_EQ(report["sessions"]["median_seconds"].GetDouble(), 45.0);
        const auto& level = report["levels"][0];
        EXPECT_EQ(level["started"].GetInt(), 3);
        EXPECT_EQ(level["median_try_count"].GetDouble(), 1.5);
        EXPECT_EQ(level["median_duration"].GetDouble(), 16.15);
        EXPECT_TRUE(report["levels"][1]["median_duration"].IsNumber());
        EXPECT_EQ(report["events"].Size(), oneApp ? 2u : 3u);
        EXPECT_TRUE(report["frame_rate"][1]["lowest_critical_fps"].IsNull());
        EXPECT_EQ(report["frame_rate"][1]["lowest_avg_fps"].GetDouble(), 28.3);
        EXPECT_STREQ(report["errors"][0]["text"].GetString(), "Missing texture\nlips");
        EXPECT_EQ(report["revenue"][0]["sum"].GetDouble(), 2.98);
        EXPECT_EQ(report["resends"]["total"].GetInt(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(CollectorReport, CollectorReport,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(CollectorReportJson, StaysJsonWhenASumOverflows) {
    ReportFigures figures;
    figures.revenue.push_back({"iap", "USD", 2, 2, 1e308 * 10.0});
    const std::string json = ReportJson(figures);
    rapidjson::Document report;
    report.Parse(json.c_str());
    ASSERT_FALSE(report.HasParseError()) << json;
    EXPECT_TRUE(report["revenue"][0]["sum"].IsNull());
}

TEST(CollectorReportCommand, AMissingDatabaseIsAnErrorAndIsNotCreated) {
    blush::test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "none.db";
    std::ostringstream out, err;
    EXPECT_EQ(RunCollector({"report", "--db", file.string()}, out, err, [] {}), kCollectorFailed);
    EXPECT_NE(err.str().find("there is no database \"" + file.string() + "\""), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace blush::collector::test
