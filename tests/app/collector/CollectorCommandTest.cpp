#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/collector/CollectorCommand.h"
#include "app/collector/ServeCommand.h"
#include "tests/app/collector/CollectorTestSupport.h"
#include "tests/app/collector/StoreBackends.h"

namespace blush::collector::test {
namespace {

struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

void PrintTo(const BadLine& line, std::ostream* out) {
    for (const std::string& word : line.args)
        *out << word << ' ';
}

class CollectorServeOptions : public ::testing::TestWithParam<BadLine> {};

TEST_P(CollectorServeOptions, RefusesABadCommandLine) {
    EXPECT_EQ(ParseServeOptions(GetParam().args).error, GetParam().error);
    std::ostringstream out, err;
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin(), "serve");
    EXPECT_EQ(RunCollector(args, out, err, [] { ADD_FAILURE() << "it served"; }),
              kCollectorBadOptions);
    EXPECT_NE(err.str().find("usage: vesk-collector serve"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CollectorCommand, CollectorServeOptions,
    ::testing::Values(
        BadLine{{"--port", "65536"}, "--port needs a port number from 0 to 65535, got \"65536\""},
        BadLine{{"--port", "-1"}, "--port needs a port number from 0 to 65535, got \"-1\""},
        BadLine{{"--port", "80.5"}, "--port needs a port number from 0 to 65535, got \"80.5\""},
        BadLine{{"--fail-rate", "nan"}, "--fail-rate needs a number from 0 to 1, got \"nan\""},
        BadLine{{"--drop-rate", "inf"}, "--drop-rate needs a number from 0 to 1, got \"inf\""},
        BadLine{{"--delay", "600001"},
                "--delay needs a whole number of milliseconds from 0 to 600000, got \"600001\""},
        BadLine{{"--delay", "-1"}, "--delay needs a whole number of milliseconds from 0 to 600000, got \"-1\""},
        BadLine{{"--fail-rate=1.5"}, "--fail-rate needs a number from 0 to 1, got \"1.5\""},
        BadLine{{"--drop-rate", "-0.1"}, "--drop-rate needs a number from 0 to 1, got \"-0.1\""},
        BadLine{{"--fail-rate", "0.75", "--drop-rate", "0.5"},
                "--fail-rate and --drop-rate add up to more than 1 (0.75 + 0.5)"},
        BadLine{{"--delay", "1.5"},
                "--delay needs a whole number of milliseconds from 0 to 600000, got \"1.5\""},
        BadLine{{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, got \"-1\""},
        BadLine{{"--fail-init=yes"}, "--fail-init takes no value, got \"yes\""},
        BadLine{{"--db"}, "--db needs a value"}, BadLine{{"extra"}, "unexpected word \"extra\""}));

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CollectorServeOn : public ::testing::TestWithParam<Backend> {};

TEST_P(CollectorServeOn, ServesUntilToldToStopAndKeepsWhatItReceived) {
    FreshStore fresh(GetParam());
    BLUSH_REQUIRE_STORE(fresh);
    blush::test::TempFolder folder;
    const std::filesystem::path config = folder.Path() / "collector.json";
    std::ofstream(config) << R"({"apps": ["test-app"], "gdpr_content": "null"})";
    const std::string& database = fresh.location;
    std::ostringstream out, err;
    int status = 0;
    const int code = RunCollector(
        {"serve", "--port", "0", "--db", database, "--config", config.string()}, out, err,
        [&] {
            const std::string line = out.str();
            const std::string prefix = "vesk-collector: listening on http://127.0.0.1:";
            ASSERT_TRUE(line.starts_with(prefix)) << line;
            httplib::Client client("127.0.0.1", std::stoi(line.substr(prefix.size())));
            const auto result = client.Post("/dev/v1/event", {{"x-app-id", "test-app"}},
                                            Event("p", "served"), "application/json");
            status = result ? result->status : 0;
        });
    EXPECT_EQ(code, kCollectorDone) << err.str();
    EXPECT_EQ(status, 200);
    std::string error;
    const auto store = CollectorStore::OpenForReading(database, error);
    ASSERT_TRUE(store) << error;
    const auto rows = store->Requests({}, error);
    ASSERT_TRUE(rows && rows->size() == 1u) << error;
    EXPECT_EQ((*rows)[0].request.fields.type, "served");
}

INSTANTIATE_TEST_SUITE_P(CollectorCommand, CollectorServeOn,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(CollectorCommand, RefusesToStartWithoutAUsableConfigurationOrDatabase) {
    blush::test::TempFolder folder;
    const std::filesystem::path notADatabase = folder.Path() / "notes.txt";
    std::ofstream(notADatabase)
        << "these are not the tables you are looking for, nor any table at all";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--config", (folder.Path() / "missing.json").string()}, "(--config) does not exist"},
        {{"--config", notADatabase.string()}, "notes.txt\": malformed JSON at offset"},
        {{"--db", notADatabase.string()}, "file is not a database"},
    };
    for (const auto& refused : cases) {
        std::ostringstream out, err;
        std::vector<std::string> args = refused.args;
        args.insert(args.begin(), {"serve", "--port", "0"});
        if (refused.args[0] != "--db")
            args.insert(args.end(), {"--db", (folder.Path() / "ok.db").string()});
        EXPECT_EQ(RunCollector(args, out, err, [] { ADD_FAILURE() << "it served"; }),
                  kCollectorFailed);
        EXPECT_NE(err.str().find(refused.error), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CollectorConfig, TheShippedConfigurationServesTheGameAndIsFoundByDefault) {
    std::string error;
    const auto file = FindCollectorConfig({}, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(std::filesystem::weakly_canonical(*file),
              std::filesystem::weakly_canonical(std::filesystem::path(BLUSH_SOURCE_DIR) /
                                                "assets/collector/collector.json"));
    const auto config = CollectorConfig::Load(*file, error);
    ASSERT_TRUE(config) << error;

    rapidjson::Document settings;
    settings.Parse(
        ReadFile(std::filesystem::path(BLUSH_SOURCE_DIR) / "assets/data/VeskSettings.json")
            .c_str());
    ASSERT_TRUE(settings.IsObject());
    EXPECT_TRUE(config->Knows(settings["fields"]["AppID"].GetString()));
    EXPECT_EQ(config->gdprContent, "null")
        << "the game asks for no consent from the development service";
    EXPECT_FALSE(config->remoteConfig.empty());
    EXPECT_FALSE(config->adConfig.empty());
}

TEST(CollectorConfig, TakesJsonValuesOrTheirTextAndRefusesWhatTheGameCannotRead) {
    const struct {
        std::string text;
        std::string error;  // empty: read
    } cases[] = {
        {R"({"apps": ["a"], "remote_config": [{"key": "k", "value": "v"}], "ad_config": {"x": 1}})",
         ""},
        {R"({"apps": ["a"], "remote_config": "[{\"key\":\"k\",\"value\":\"v\"}]", "ad_config": "{\"x\":1}"})",
         ""},
        {R"({"remote_config": []})", "no \"apps\""},
        {R"({"apps": []})", "apps: expected a list of app ids, at least one"},
        {R"({"apps": ["a", ""]})", "apps: expected texts that are not empty"},
        {R"({"apps": ["a"], "ab_test": "x"})", "unknown member \"ab_test\""},
        {R"({"apps": ["a"], "remote_config": [{"key": "k", "value": 3}]})",
         "remote_config[0]: expected"},
        {R"({"apps": ["a"], "remote_config": "[{\"key\":"})", "remote_config: malformed JSON"},
        {R"({"apps": ["a"], "ad_config": []})",
         "ad_config: expected an object or its JSON text, got a list"},
        {R"(["a"])", "expected an object, got a list"},
    };
    for (const auto& config : cases) {
        SCOPED_TRACE(config.text);
        std::string error;
        const auto read = CollectorConfig::Parse(config.text, error);
        if (config.error.empty()) {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(read->remoteConfig, R"([{"key":"k","value":"v"}])");
            EXPECT_EQ(read->adConfig, R"({"x":1})");
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(config.error), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace blush::collector::test
