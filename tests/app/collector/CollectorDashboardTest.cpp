#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/collector/ActivityFigures.h"
#include "app/collector/ReportFigures.h"
#include "app/collector/ReportJson.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/app/collector/CollectorTestSupport.h"
#include "tests/support/Recorder.h"
#include "tests/support/RunProgram.h"

namespace blush::collector::test {
namespace {

constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self' data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// 2026-01-01 00:00 UTC: a whole number of weeks since the epoch, so every bucket width starts
// there.
constexpr std::int64_t kNewYearMs = 1767225600000;
constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kWeekMs = 7 * kDayMs;

using blush::test::ReadText;

// ---- What the collector serves for its page

TEST(CollectorDashboard, ServesThePageFilesAsTheSourceTreeHoldsThem) {
    const std::filesystem::path folder =
        std::filesystem::path(BLUSH_SOURCE_DIR) / "app/collector/dashboard";
    struct FileCase {
        std::string path;
        std::string contentType;
        std::string file;
    };
    const std::vector<FileCase> cases = {
        {"/", "text/html; charset=utf-8", "index.html"},
        {"/dashboard.css", "text/css; charset=utf-8", "dashboard.css"},
        {"/dashboard.js", "text/javascript; charset=utf-8", "dashboard.js"},
    };
    RunningCollector collector;
    for (const FileCase& file : cases) {
        SCOPED_TRACE(file.path);
        const auto answer = collector.Get(file.path);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), file.contentType);
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
        // Only the page carries the policy; its style and script are not documents.
        EXPECT_EQ(answer->get_header_value("Content-Security-Policy"),
                  file.path == "/" ? kPagePolicy : "");
        const std::string source = ReadText(folder / file.file);
        ASSERT_FALSE(source.empty());
        EXPECT_TRUE(answer->body == source) << "the embedded copy differs from " << file.file;
    }
}

TEST(CollectorDashboard, ThePagesPathsAnswerGetAndHeadOnly) {
    struct MethodCase {
        std::string method;
        std::string path;
        int status;
        std::string allow;
    };
    const std::vector<MethodCase> cases = {
        {"HEAD", "/", 200, ""},
        {"HEAD", "/api/report.json", 200, ""},
        {"POST", "/", 405, "GET, HEAD"},
        {"PUT", "/api/report.json", 405, "GET, HEAD"},
        {"DELETE", "/api/activity.json", 405, "GET, HEAD"},
        {"PATCH", "/dashboard.js", 405, "GET, HEAD"},
        // The SDK's endpoints and unknown paths keep their answers.
        {"GET", "/dev/v1/event", 405, "POST"},
        {"GET", "/index.html", 404, ""},
    };
    RunningCollector collector;
    for (const MethodCase& test : cases) {
        SCOPED_TRACE(test.method + " " + test.path);
        httplib::Client client("127.0.0.1", collector.Port());
        httplib::Request request;
        request.method = test.method;
        request.path = test.path;
        if (test.method != "GET" && test.method != "HEAD")
            request.body = "{}";
        const auto answer = client.send(request);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, test.status) << answer->body;
        EXPECT_EQ(answer->get_header_value("Allow"), test.allow);
        if (test.method == "HEAD") {
            EXPECT_EQ(answer->body, "");
        }
        if (test.status == 404) {
            EXPECT_NE(answer->body.find("the collector's page is at /"), std::string::npos)
                << answer->body;
        }
    }
}

// Two players of the test app, one of the other app, every endpoint the report reads.
void SeedThroughTheEndpoints(RunningCollector& collector) {
    const auto post = [&](RequestType type, const std::string& body,
                          const std::string& app = kApp) {
        const auto answer = collector.Post(type, body, app);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        ASSERT_EQ(answer->status, 200) << answer->body;
    };
    post(RequestType::INIT, ToJson(WithHead(InitData{}, "A")));
    post(RequestType::INIT, ToJson(WithHead(InitData{}, "B")));
    post(RequestType::SESSION, Session("A", kNewYearMs, 60.0));
    post(RequestType::SESSION, Session("B", kNewYearMs + 10 * kMinuteMs, 45.5));
    post(RequestType::PROGRESSION, Progression("A", "level_completed", 1, 1, 12.3));
    post(RequestType::PROGRESSION, Progression("B", "level_failed", 1, 1, 4.0));
    post(RequestType::PROGRESSION, Progression("B", "level_failed", 1, 1, 4.0));  // a resend
    post(RequestType::MONITORING, FrameRate("A", "critical_fps", 1, 12.5));
    post(RequestType::MONITORING, ErrorReport("B", "Missing texture", 1));
    post(RequestType::EVENT, Event("A", "tutorial_done"));
    post(RequestType::REVENUE, Revenue("A", "iap", "0.99", "USD"));
    post(RequestType::INIT, ToJson(WithHead(InitData{}, "C")), "other-app");
    post(RequestType::SESSION, Session("C", kNewYearMs, 30.0), "other-app");
}

TEST(CollectorDashboard, TheReportJsonIsTheReportCommandsJson) {
    RunningCollector collector;
    SeedThroughTheEndpoints(collector);
    std::map<std::string, std::string> answers;
    for (const std::string app : {"", kApp, "other-app"}) {
        SCOPED_TRACE("app \"" + app + "\"");
        const auto answer = collector.Get("/api/report.json" + (app.empty() ? "" : "?app=" + app));
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
        std::string error;
        const auto rows = collector.Store().Requests(app, error);
        ASSERT_TRUE(rows) << error;
        EXPECT_EQ(answer->body, ReportJson(ReportFigures::Compute(*rows, app)));
        answers[app] = answer->body;
    }
    // The apps' stores differ, so the parameter is seen to choose.
    EXPECT_NE(answers[""], answers[kApp]);
    EXPECT_NE(answers[kApp], answers["other-app"]);
}

// One stored row, as the store gives it back.
StoredRequest Row(std::string endpoint, std::optional<std::int64_t> sessionId,
                  std::int64_t receivedMs, double seconds = 0.0, std::int64_t resends = 0) {
    StoredRequest row;
    row.request.endpoint = std::move(endpoint);
    row.request.fields.sessionId = sessionId;
    row.request.fields.duration = seconds;
    row.request.receivedMs = receivedMs;
    row.resends = resends;
    return row;
}

struct BucketCase {
    std::string name;
    std::vector<StoredRequest> rows;
    std::int64_t bucketSeconds;
    std::size_t buckets;
    std::int64_t firstStartMs;
    std::map<std::size_t, std::int64_t> sessionsAt;  // the buckets that are not empty
    double seconds;                                  // of every bucket kept
};

std::vector<BucketCase> BucketCases() {
    const std::int64_t t = kNewYearMs;
    return {
        {"NoSessionsNoBuckets", {Row("progression", t, t), Row("init", t, t)}, 60, 0, 0, {}, 0.0},
        {"OneSessionInItsMinute",
         {Row("session", t + 61'500, t, 30.0)},
         60,
         1,
         t + kMinuteMs,
         {{0, 1}},
         30.0},
        {"TheArrivalStandsInForAMissingSessionId",
         {Row("session", std::nullopt, t + 90'000, 5.0), Row("session", 0, t + 30'000, 1.0)},
         60,
         2,
         t,
         {{0, 1}, {1, 1}},
         6.0},
        // A resent session is one stored row: counted once.
        {"SessionsOfOneBucketAddUp",
         {Row("session", t + 1'000, t, 30.5, 3), Row("session", t + 20'000, t, 12.25),
          Row("event", t + 5'000, t)},
         60,
         1,
         t,
         {{0, 2}},
         42.75},
        {"FortyEightMinutesFitMinuteBuckets",
         {Row("session", t + 47 * kMinuteMs + 59'000, t), Row("session", t, t)},
         60,
         48,
         t,
         {{0, 1}, {47, 1}},
         0.0},
        {"FortyNineMinutesNeedFiveMinuteBuckets",
         {Row("session", t, t), Row("session", t + 48 * kMinuteMs, t)},
         300,
         10,
         t,
         {{0, 1}, {9, 1}},
         0.0},
        {"ThreeDaysInSixHourBuckets",
         {Row("session", t, t), Row("session", t + 3 * kDayMs, t),
          Row("session", t + 3 * kDayMs - 1, t)},
         21600,
         13,
         t,
         {{0, 1}, {11, 1}, {12, 1}},
         0.0},
        {"AYearKeepsTheNewestFortyEightWeeks",
         {Row("session", t, t, 10.0), Row("session", t + 52 * kWeekMs + kDayMs, t, 20.0),
          Row("session", t + 5 * kWeekMs, t, 40.0)},
         604800,
         48,
         t + 5 * kWeekMs,
         {{0, 1}, {47, 1}},
         60.0},
    };
}

void PrintTo(const BucketCase& test, std::ostream* out) {
    *out << test.name;
}

class CollectorActivityBuckets : public ::testing::TestWithParam<BucketCase> {};

TEST_P(CollectorActivityBuckets, CountEachSessionAtItsStart) {
    const BucketCase& test = GetParam();
    const ActivityFigures figures = ActivityFigures::Compute(test.rows, {});
    EXPECT_EQ(figures.bucketSeconds, test.bucketSeconds);
    ASSERT_EQ(figures.buckets.size(), test.buckets);
    double seconds = 0.0;
    for (std::size_t i = 0; i < figures.buckets.size(); ++i) {
        SCOPED_TRACE("bucket " + std::to_string(i));
        const ActivityFigures::Bucket& bucket = figures.buckets[i];
        EXPECT_EQ(bucket.startMs,
                  test.firstStartMs + static_cast<std::int64_t>(i) * test.bucketSeconds * 1000);
        const auto expected = test.sessionsAt.find(i);
        EXPECT_EQ(bucket.sessions, expected == test.sessionsAt.end() ? 0 : expected->second);
        seconds += bucket.seconds;
    }
    EXPECT_DOUBLE_EQ(seconds, test.seconds);
}

INSTANTIATE_TEST_SUITE_P(CollectorActivity, CollectorActivityBuckets,
                         ::testing::ValuesIn(BucketCases()),
                         [](const ::testing::TestParamInfo<BucketCase>& test) {
                             return test.param.name;
                         });

rapidjson::Document ParsedJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

TEST(CollectorDashboard, TheActivityGivesTheNewestRequestsNewestFirst) {
    RunningCollector collector;
    std::vector<std::string> bodies;  // by id - 1
    const auto post = [&](RequestType type, const std::string& body, const std::string& app) {
        const auto answer = collector.Post(type, body, app);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        ASSERT_EQ(answer->status, 200) << answer->body;
        if (std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            bodies.push_back(body);
    };
    const std::int64_t before = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    post(RequestType::SESSION, Session("A", kNewYearMs, 60.0), kApp);                  // 1
    post(RequestType::SESSION, Session("A", kNewYearMs + 2 * kMinuteMs, 30.0), kApp);  // 2
    post(RequestType::EVENT, Event("A", "one"), kApp);                                 // 3
    post(RequestType::EVENT, Event("B", "two"), "other-app");                          // 4
    post(RequestType::EVENT, Event("A", "three"), kApp);                               // 5
    post(RequestType::EVENT, Event("A", "three"), kApp);                               // 5 again
    post(RequestType::EVENT, Event("B", "four"), "other-app");                         // 6

    struct NewestCase {
        std::string query;
        std::vector<std::int64_t> ids;
    };
    const std::vector<NewestCase> cases = {
        {"", {6, 5, 4, 3, 2, 1}},   {"?limit=2", {6, 5}},
        {"?limit=0", {}},           {"?app=test-app&limit=3", {5, 3, 2}},
        {"?app=other-app", {6, 4}}, {"?app=nobody", {}},
    };
    for (const NewestCase& test : cases) {
        SCOPED_TRACE(test.query);
        const auto answer = collector.Get("/api/activity.json" + test.query);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        ASSERT_EQ(answer->status, 200) << answer->body;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        const rapidjson::Document activity = ParsedJson(answer->body);
        ASSERT_TRUE(activity.IsObject());
        const auto& newest = activity["newest"];
        ASSERT_EQ(newest.Size(), test.ids.size());
        for (rapidjson::SizeType i = 0; i < newest.Size(); ++i) {
            const auto& request = newest[i];
            const std::int64_t id = request["id"].GetInt64();
            EXPECT_EQ(id, test.ids[i]);
            EXPECT_EQ(request["body"].GetString(), bodies[static_cast<std::size_t>(id - 1)]);
            EXPECT_STREQ(request["endpoint"].GetString(), id <= 2 ? "session" : "event");
            EXPECT_STREQ(request["app_id"].GetString(), id == 4 || id == 6 ? "other-app" : kApp);
            EXPECT_EQ(request["resends"].GetInt64(), id == 5 ? 1 : 0);
            EXPECT_GE(request["received_ms"].GetInt64(), before);
        }
        // Both sessions are the test app's, two minutes apart.
        const auto& sessions = activity["sessions_over_time"];
        EXPECT_EQ(sessions["bucket_seconds"].GetInt64(), 60);
        const bool testApp = test.query.find("app=") == std::string::npos ||
                             test.query.find("app=test-app") != std::string::npos;
        ASSERT_EQ(sessions["buckets"].Size(), testApp ? 3u : 0u);
        if (testApp) {
            EXPECT_EQ(sessions["buckets"][0]["start_ms"].GetInt64(), kNewYearMs);
            EXPECT_EQ(sessions["buckets"][0]["seconds"].GetDouble(), 60.0);
            EXPECT_EQ(sessions["buckets"][1]["sessions"].GetInt64(), 0);
            EXPECT_EQ(sessions["buckets"][2]["sessions"].GetInt64(), 1);
        }
    }

    const auto refused = collector.Get("/api/activity.json?limit=ten");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("limit must be a whole number"), std::string::npos)
        << refused->body;
}

TEST(CollectorDashboard, TheActivityGivesFiftyNewestByDefaultAndFiveHundredAtMost) {
    RunningCollector collector;
    for (int i = 0; i < 501; ++i) {
        std::string error;
        const std::string body = Event("A", "event-" + std::to_string(i));
        std::string reason;
        const auto fields = BodyFields::Read(body, false, reason);
        ASSERT_TRUE(fields) << reason;
        const CollectedRequest request{"event", kApp, "{}", body, kNewYearMs, *fields, "{}"};
        ASSERT_TRUE(collector.Store().Add(request, error)) << error;
    }
    for (const auto& [query, count] : std::vector<std::pair<std::string, rapidjson::SizeType>>{
             {"", 50},
             {"?limit=500", 500},
             {"?limit=501", 500},
             {"?limit=99999999999999999999", 500}}) {
        SCOPED_TRACE(query);
        const auto answer = collector.Get("/api/activity.json" + query);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
        const rapidjson::Document activity = ParsedJson(answer->body);
        ASSERT_EQ(activity["newest"].Size(), count);
        EXPECT_EQ(activity["newest"][0]["id"].GetInt64(), 501);
    }
}

// A store whose every read and write fails.
class BrokenStore : public CollectorStore {
public:
    std::optional<Added> Add(const CollectedRequest&, std::string& error) override {
        error = "disk I/O error";
        return std::nullopt;
    }
    std::optional<std::vector<StoredRequest>> Requests(std::string_view,
                                                       std::string& error) const override {
        error = "disk I/O error";
        return std::nullopt;
    }
    std::optional<std::vector<StoredRequest>> Newest(std::string_view, std::size_t,
                                                     std::string& error) const override {
        error = "disk I/O error";
        return std::nullopt;
    }
};

TEST(CollectorDashboard, AStoreThatCannotBeReadIsAnsweredWithTheReason) {
    BrokenStore store;
    CollectorServer server(store, TestConfig(), ServerOptions{});
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    httplib::Client client("127.0.0.1", server.Port());
    for (const std::string path : {"/api/report.json", "/api/activity.json"}) {
        SCOPED_TRACE(path);
        const auto answer = client.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 500);
        EXPECT_EQ(answer->body, "the stored requests could not be read: disk I/O error\n");
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
    }
    // The page itself needs no store: it shows the failure in its status line.
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST(CollectorDashboard, ThePageIsNeitherFailedNorDelayedOnPurpose) {
    struct FaultCase {
        std::string name;
        FaultOptions faults;
    };
    // A delayed answer would outlast the client's read time-out of 5 s by far.
    const std::vector<FaultCase> cases = {
        {"every request fails", {.failRate = 1.0}},
        {"every request drops", {.dropRate = 1.0}},
        {"every answer waits ten minutes", {.failRate = 1.0, .delayMs = 600000}},
    };
    for (const FaultCase& test : cases) {
        SCOPED_TRACE(test.name);
        RunningCollector collector(test.faults);
        for (const std::string path :
             {"/", "/dashboard.css", "/dashboard.js", "/api/report.json", "/api/activity.json"}) {
            SCOPED_TRACE(path);
            const auto answer = collector.Get(path);
            ASSERT_TRUE(answer) << httplib::to_string(answer.error());
            EXPECT_EQ(answer->status, 200) << answer->body;
        }
        if (test.faults.delayMs > 0)
            continue;
        // The SDK's endpoints are still injected.
        const auto sent = collector.Post(RequestType::EVENT, Event("A", "x"));
        if (test.faults.failRate == 1.0) {
            ASSERT_TRUE(sent) << httplib::to_string(sent.error());
            EXPECT_EQ(sent->status, 500);
        } else {
            EXPECT_FALSE(sent) << "answered " << sent->status;
        }
    }
}

// ---- The page in a browser

constexpr const char* kChromium = "/usr/bin/chromium";

struct BrowserRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs headless Chromium on `url` with `options` and a profile of its own; at most a minute.
BrowserRun RunChromium(const std::string& url, const std::vector<std::string>& options) {
    blush::test::TempFolder folder;
    const std::filesystem::path output = folder.Path() / "stdout";
    const std::filesystem::path errors = folder.Path() / "stderr";
    std::vector<std::string> words = {"timeout",
                                      "60",
                                      kChromium,
                                      "--headless",
                                      "--disable-gpu",
                                      "--no-sandbox",
                                      "--no-first-run",
                                      "--disable-extensions",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--hide-scrollbars",
                                      "--user-data-dir=" + (folder.Path() / "profile").string(),
                                      "--virtual-time-budget=5000"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(url);
    BrowserRun run;
    run.exitCode = blush::test::RunProgram(words, output, errors);
    run.output = ReadText(output);
    run.errors = run.exitCode == 127 ? "cannot start chromium" : ReadText(errors);
    return run;
}

// A few players through the real endpoints: levels 1 to 3 completed, failed and quit, sessions,
// a frame-rate report, and an error and an event whose texts are markup.
constexpr const char* kMarkupEvent = "<img src=x onerror=\"document.title='owned'\">";
constexpr const char* kMarkupError = "<script>document.title='owned'</script>";

void SeedPlayers(RunningCollector& collector) {
    const auto post = [&](RequestType type, const std::string& body) {
        const auto answer = collector.Post(type, body);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        ASSERT_EQ(answer->status, 200) << answer->body;
    };
    for (const std::string player : {"A", "B", "C"})
        post(RequestType::INIT, ToJson(WithHead(InitData{}, player)));
    post(RequestType::SESSION, Session("A", kNewYearMs, 64.6));
    post(RequestType::SESSION, Session("B", kNewYearMs + 5 * kMinuteMs, 120.0));
    post(RequestType::SESSION, Session("C", kNewYearMs + 9 * kMinuteMs, 31.0));
    post(RequestType::PROGRESSION, Progression("A", "level_completed", 1, 1, 14.7));
    post(RequestType::PROGRESSION, Progression("B", "level_failed", 1, 1, 6.0));
    post(RequestType::PROGRESSION, Progression("B", "level_completed", 1, 2, 18.0));
    post(RequestType::PROGRESSION, Progression("C", "level_quit", 1, 1, 3.0));
    post(RequestType::PROGRESSION, Progression("A", "level_completed", 2, 1, 20.6));
    post(RequestType::PROGRESSION, Progression("B", "level_failed", 2, 1, 9.0));
    post(RequestType::PROGRESSION, Progression("B", "level_failed", 2, 2, 8.0));
    post(RequestType::PROGRESSION, Progression("A", "level_completed", 3, 1, 27.0));
    post(RequestType::MONITORING, FrameRate("A", "critical_fps", 2, 11.0));
    post(RequestType::MONITORING, ErrorReport("B", kMarkupError, 1));
    post(RequestType::EVENT, Event("C", kMarkupEvent));
}

// Each piece of `markup` that starts with `opening` (ending in an attribute's opening quote) and
// ends before `closing`: the attribute's value and the rest.
std::vector<std::pair<std::string, std::string>> Elements(const std::string& markup,
                                                          const std::string& opening,
                                                          const std::string& closing) {
    std::vector<std::pair<std::string, std::string>> found;
    for (auto at = markup.find(opening); at != std::string::npos;
         at = markup.find(opening, at + 1)) {
        const auto value = at + opening.size();
        const auto quote = markup.find('"', value);
        const auto end = markup.find(closing, value);
        if (quote == std::string::npos || end == std::string::npos || quote > end)
            break;
        found.emplace_back(markup.substr(value, quote - value),
                           markup.substr(quote + 1, end - quote - 1));
    }
    return found;
}

class CollectorDashboardPage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kChromium))
            GTEST_SKIP() << "no browser at " << kChromium << " (scripts/setup installs chromium)";
        SeedPlayers(collector);
    }

    // The page's document once its script has drawn the figures; `query` follows its address.
    std::string DumpedPage(const std::string& query = "") {
        const BrowserRun run = RunChromium(collector.Url("/" + query), {"--dump-dom"});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.output.find("updated "), std::string::npos)
            << "the page did not draw the figures:\n"
            << run.output;
        return run.output;
    }

    RunningCollector collector;
};

using Funnel = std::map<int, std::map<std::string, int>>;

// The figures of the page's funnel table, by level and figure.
Funnel FunnelTable(const std::string& page) {
    const auto table = page.find("<table id=\"funnel\"");
    EXPECT_NE(table, std::string::npos) << "no funnel table";
    if (table == std::string::npos)
        return {};
    const std::string funnel = page.substr(table, page.find("</table>", table) - table);
    Funnel shown;
    for (const auto& [level, row] : Elements(funnel, "<tr data-level=\"", "</tr>")) {
        for (const auto& [name, cell] : Elements(row, "data-figure=\"", "</td>"))
            shown[std::stoi(level)][name] = std::stoi(cell.substr(cell.find('>') + 1));
    }
    return shown;
}

TEST_F(CollectorDashboardPage, TheFunnelTableShowsEachLevelsFigures) {
    // The other app has one level of its own, which the page's ?app= chooses.
    const auto other = collector.Post(RequestType::PROGRESSION,
                                      Progression("D", "level_quit", 5, 1, 2.0), "other-app");
    ASSERT_TRUE(other && other->status == 200);
    // Started: the distinct (player, try) pairs of the level.
    const Funnel everyApp = {
        {1, {{"started", 4}, {"completed", 2}, {"failed", 1}, {"quit", 1}}},
        {2, {{"started", 3}, {"completed", 1}, {"failed", 2}, {"quit", 0}}},
        {3, {{"started", 1}, {"completed", 1}, {"failed", 0}, {"quit", 0}}},
        {5, {{"started", 1}, {"completed", 0}, {"failed", 0}, {"quit", 1}}},
    };
    const Funnel otherApp = {{5, everyApp.at(5)}};
    for (const auto& [query, funnel] : std::vector<std::pair<std::string, Funnel>>{
             {"", everyApp}, {"?app=other-app", otherApp}}) {
        SCOPED_TRACE(query);
        const std::string page = DumpedPage(query);
        EXPECT_EQ(FunnelTable(page), funnel);
        if (!query.empty()) {
            EXPECT_NE(page.find("<p class=\"scope\" id=\"scope\">app other-app</p>"),
                      std::string::npos);
        }
    }
}

TEST(CollectorDashboardBrowser, AStoreThatCannotBeReadShowsTheReasonInTheStatusLine) {
    if (!std::filesystem::exists(kChromium))
        GTEST_SKIP() << "no browser at " << kChromium << " (scripts/setup installs chromium)";
    BrokenStore store;
    CollectorServer server(store, TestConfig(), ServerOptions{});
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const BrowserRun run = RunChromium(server.Url() + "/", {"--dump-dom"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("cannot reach the collector (HTTP 500: the stored requests could "
                              "not be read: disk I/O error)"),
              std::string::npos)
        << run.output;
}

// `length` characters of `text` around `at`, to show what a check found.
std::string Around(const std::string& text, std::size_t at, std::size_t length = 160) {
    if (at == std::string::npos)
        return "(not found)";
    const std::size_t from = at > length / 2 ? at - length / 2 : 0;
    return "..." + text.substr(from, length) + "...";
}

TEST_F(CollectorDashboardPage, MarkupInARequestIsShownAsText) {
    const std::string page = DumpedPage();
    // Both texts are in the newest requests' bodies, and the error line in the errors table.
    EXPECT_NE(page.find("&lt;img src=x onerror="), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;document.title='owned'&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos) << Around(page, page.find("<img"));
    EXPECT_EQ(page.find("<script>document"), std::string::npos)
        << Around(page, page.find("<script>document"));
    const std::string head = page.substr(0, page.find("</head>"));
    EXPECT_NE(head.find("<title>vesk-collector</title>"), std::string::npos) << head;
    // Every stored request is a row of the newest requests.
    EXPECT_EQ(Elements(page, "<tr data-request-id=\"", "</tr>").size(), collector.Stored().size());
}

TEST_F(CollectorDashboardPage, AScreenshotShowsTheBars) {
    blush::test::TempFolder folder;
    const std::filesystem::path shot = folder.Path() / "page.png";
    const BrowserRun run =
        RunChromium(collector.Url(), {"--screenshot=" + shot.string(), "--window-size=1280,1600"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string png = ReadText(shot);
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    Engine reader(blush::test::QuietOptions());
    Texture2D image;
    ASSERT_TRUE(image.LoadImage(bytes)) << run.errors;
    ASSERT_EQ(image.Width(), 1280);

    // The funnel's "started" bars (--started in dashboard.css: #d6336c; the accent of the header
    // and the legend's swatch are of other colours or far fewer pixels).
    std::set<std::uint32_t> colours;
    std::size_t barPixels = 0;
    for (const Color32 pixel : image.GetPixels32()) {
        colours.insert(static_cast<std::uint32_t>(pixel.r) << 16 |
                       static_cast<std::uint32_t>(pixel.g) << 8 | pixel.b);
        if (std::abs(pixel.r - 0xd6) <= 4 && std::abs(pixel.g - 0x33) <= 4 &&
            std::abs(pixel.b - 0x6c) <= 4)
            ++barPixels;
    }
    EXPECT_GT(colours.size(), 100u) << "text, charts and cards make many colours";
    // More than the legend's swatch and the header's line and dot: the bars of three levels.
    EXPECT_GT(barPixels, 3000u);
}

}  // namespace
}  // namespace blush::collector::test
