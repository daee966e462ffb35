#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "tests/app/autoplay/AutoplayFixture.h"

namespace blush {
namespace {

using test::autoplay::FixtureProject;
using test::autoplay::FixtureContent;

struct ParseCase {
    std::vector<std::string> args;
    std::string error;  // empty: parses
};

class ParseOptions : public ::testing::TestWithParam<ParseCase> {};

// An empty expected error means that the arguments must parse, so the same comparison covers good
// and bad cases.
TEST_P(ParseOptions, AcceptsGoodValuesAndNamesTheFirstBadOne) {
    EXPECT_EQ(ParseAutoplayOptions(GetParam().args).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    AutoplayCommand, ParseOptions,
    ::testing::Values(ParseCase{{}, ""}, ParseCase{{"--levels", "6", "--skill=0.2", "--seed", "9"}, ""},
                      ParseCase{{"--assets", "a", "--data", "d", "--trace", "-", "--max-seconds", "90"}, ""},
                      ParseCase{{"--levels", "0"}, "--levels needs a whole number of levels from 1 to 7686143, got \"0\""},
                      ParseCase{{"--skill", "1.5"}, "--skill needs a number from 0 to 1, got \"1.5\""},
                      ParseCase{{"--skill", "high"}, "--skill needs a number from 0 to 1, got \"high\""},
                      ParseCase{{"--skill", "nan"}, "--skill needs a number from 0 to 1, got \"nan\""},
                      ParseCase{{"--skill", "-inf"}, "--skill needs a number from 0 to 1, got \"-inf\""},
                      ParseCase{{"--levels", "-1"}, "--levels needs a whole number of levels from 1 to 7686143, got \"-1\""},
                      ParseCase{{"--levels", "99999999999"},
                                "--levels needs a whole number of levels from 1 to 7686143, got \"99999999999\""},
                      ParseCase{{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, got \"-1\""},
                      ParseCase{{"--epoch", "1.5"},
                                "--epoch needs a whole number of milliseconds from -62135596800000 to 253402300799999 "
                                "(years 1 to 9999), got \"1.5\""},
                      ParseCase{{"--max-seconds", "0"}, "--max-seconds needs a number of seconds above 0 and at most 2305843009, got \"0\""},
                      ParseCase{{"--levels", "7686143"}, ""},
                      ParseCase{{"--levels", "40000000"},
                                "--levels needs a whole number of levels from 1 to 7686143, got \"40000000\""},
                      ParseCase{{"--levels"}, "--levels needs a value"},
                      ParseCase{{"--speed", "2"}, "unknown option \"--speed\""},
                      ParseCase{{"level"}, "unexpected word \"level\""}));

TEST(AutoplayCommand, ParsedValuesLandInTheOptions) {
    const AutoplayOptionsParse parsed =
        ParseAutoplayOptions({"--levels=6", "--skill", "0.25", "--seed", "42", "--data", "/tmp/d", "--epoch=86400000",
                              "--help"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.levels, 6);
    EXPECT_FLOAT_EQ(parsed.options.skill, 0.25f);
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.dataFolder, "/tmp/d");
    EXPECT_EQ(parsed.options.epochMs, 86400000);
    EXPECT_TRUE(parsed.options.help);
}

TEST(AutoplayCommand, HelpListsEveryOptionAndTheExitCodes) {
    std::ostringstream out, err;
    EXPECT_EQ(RunAutoplayCommand({"--help"}, out, err), kAutoplayPlayed);
    for (const char* option :
         {"--levels", "--skill", "--seed", "--assets", "--data", "--trace", "--epoch", "--max-seconds"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    EXPECT_NE(out.str().find("exit codes"), std::string::npos);
}

TEST(AutoplayCommand, ABadCommandLineExitsWithTwoAndTheUsage) {
    std::ostringstream out, err;
    // A skill of 2 is a well-formed number outside 0 to 1, so the range check is what refuses it.
    EXPECT_EQ(RunAutoplayCommand({"--skill", "2"}, out, err), kAutoplayBadOptions);
    EXPECT_NE(err.str().find("--skill needs a number from 0 to 1"), std::string::npos);
    EXPECT_NE(err.str().find("usage: blush autoplay"), std::string::npos);
}

// A run of the bot on a fixture project: its exit code, printed lines and messages.
struct BadRun {
    int code = -1;
    std::string out;
    std::string err;
};

// The project lives until this function returns, which covers the whole run; the result holds only
// copies of the text, so it stays valid afterwards.
BadRun PlayFixture(const FixtureContent& content, const std::string& trace = "") {
    const FixtureProject project(content);
    AutoplayOptions options;
    options.assetsFolder = project.Path();
    options.traceFile = trace;
    options.echoLog = false;
    std::ostringstream out, err;
    BadRun run;
    run.code = RunAutoplay(options, out, err).exitCode;
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(AutoplayCommand, ALevelWithoutPotsStopsTheBotWithAMessage) {
    FixtureContent content;
    // The generated level then has neither pots nor splash templates, while its regions still ask
    // for a colour.
    content.pots.clear();
    const BadRun run = PlayFixture(content);
    EXPECT_EQ(run.code, kAutoplayStuck);
    EXPECT_NE(run.err.find("level 1 region 0: the level has no colour pots"), std::string::npos) << run.err;
}

TEST(AutoplayCommand, AFirstSceneThatNeverStartsALevelStopsTheBotInGameTime) {
    FixtureContent content;
    // The first scene then holds a single idle object and nothing loads a level.
    content.bootLoadsLevel = false;
    const BadRun run = PlayFixture(content);
    EXPECT_EQ(run.code, kAutoplayStuck);
    // The whole error text is compared, so a second message would fail the test too. The wait is
    // measured in game time, so the test needn't last 30 real seconds.
    EXPECT_EQ(run.err, "blush autoplay: no level showed its in-game screen waiting for the first tap within 30 s\n");
    EXPECT_EQ(run.out, "");
}

TEST(AutoplayCommand, AnUnwritableTraceExitsWithTwo) {
    // The folder doesn't exist, so the trace file can't be created in it.
    const BadRun run = PlayFixture({}, "/nonexistent-folder/trace.jsonl");
    EXPECT_EQ(run.code, kAutoplayBadOptions);
    EXPECT_NE(run.err.find("cannot write the trace"), std::string::npos);
}

TEST(AutoplayCommand, AProjectWithoutScenesExitsWithThree) {
    const test::AssetFolder assets;
    // The settings file alone is enough here, because the run ends before it needs a scene.
    assets.Write("ProjectSettings.json", R"({"scenes": []})");
    AutoplayOptions options;
    options.assetsFolder = assets.Path();
    options.echoLog = false;
    std::ostringstream out, err;
    EXPECT_EQ(RunAutoplay(options, out, err).exitCode, kAutoplayNotStarted);
    EXPECT_NE(err.str().find("the project lists no scenes"), std::string::npos);
}

TEST(AutoplayCommand, TheRunsLimitStopsABotThatTakesTooLong) {
    const FixtureProject project;
    AutoplayOptions options;
    options.assetsFolder = project.Path();
    options.maxSeconds = 8.0;  // the level starts at 2 s and its make-up at 6 s; no region fits
    options.echoLog = false;
    std::ostringstream out, err;
    const AutoplayRun run = RunAutoplay(options, out, err);
    EXPECT_EQ(run.exitCode, kAutoplayStuck);
    EXPECT_EQ(run.message, "the run did not finish within 8 seconds");
    // The reported game time must match the limit to within 0.05 s, which leaves room for the
    // length of a frame.
    EXPECT_NEAR(run.gameSeconds, 8.0, 0.05);
}

}  // namespace
}  // namespace blush
