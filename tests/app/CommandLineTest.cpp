#include "app/host/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/AssetsFolder.h"
#include "app/host/AutoplayCommand.h"
#include "app/host/CommonOptions.h"
#include "app/host/SimCommand.h"
#include "app/window/PlayCommand.h"
#include "engine/core/Engine.h"
#include "tests/app/SimTestSupport.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

// A small table: a flag, a number, a text with a two-line help and a positional that may also
// come as --input.
struct Table {
    bool quick = false;
    double seconds = 1.0;
    std::string name;
    std::string input;
    bool help = false;
    CommandLine line;

    Table() {
        line.Positional("input", "FILE", "the input, as INPUT", input, "--input")
            .Add(FlagOption("--quick", "go fast", quick))
            .Add(SecondsOption("--wait", "S", "seconds to wait", seconds))
            .Add(TextOption("--name", "NAME", "who it is\nsecond line", name));
    }
    std::string Parse(const std::vector<std::string>& args) { return line.Parse(args, help); }
};

TEST(CommandLine, TakesValuesInBothSpellingsAndADashAsAWord) {
    Table table;
    EXPECT_EQ(table.Parse({"--wait", "2.5", "--name=a=b", "--quick", "-"}), "");
    EXPECT_EQ(table.seconds, 2.5);
    EXPECT_EQ(table.name, "a=b");
    EXPECT_TRUE(table.quick);
    EXPECT_EQ(table.input, "-");

    Table named;
    EXPECT_EQ(named.Parse({"--input=in.txt"}), "");
    EXPECT_EQ(named.input, "in.txt");

    Table help;
    EXPECT_EQ(help.Parse({"-h"}), "") << "the help needs no positional";
    EXPECT_TRUE(help.help);
}

struct RefusedCase {
    std::vector<std::string> args;
    std::string error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << testing::PrintToString(c.args); }

class CommandLineRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(CommandLineRefuses, TheFirstBadWordWithItsReason) {
    Table table;
    EXPECT_EQ(table.Parse(GetParam().args), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineRefuses,
    testing::Values(RefusedCase{{}, "no input given"},
                    RefusedCase{{"a", "b"}, "one input only, got \"a\" and \"b\""},
                    RefusedCase{{"a", "--input", "b"}, "one input only, got \"a\" and \"b\""},
                    RefusedCase{{"--input=b", "a"}, "one input only, got \"b\" and \"a\""},
                    RefusedCase{{"a", "--quick=yes"}, "--quick takes no value, got \"yes\""},
                    RefusedCase{{"a", "--wait"}, "--wait needs a value"},
                    RefusedCase{{"a", "--wait", "-1"}, "--wait needs a number of seconds above 0 and at most 2305843009, got \"-1\""},
                    RefusedCase{{"a", "--wait=nan"}, "--wait needs a number of seconds above 0 and at most 2305843009, got \"nan\""},
                    RefusedCase{{"--slow", "a"}, "unknown option \"--slow\""},
                    RefusedCase{{"--slow=1", "a"}, "unknown option \"--slow\""}));

TEST(CommandLine, HelpLinesComeFromTheTableInOneColumn) {
    Table table;
    EXPECT_EQ(table.line.OptionLines(),
              "  --input FILE       the input, as INPUT\n"
              "  --quick            go fast\n"
              "  --wait S           seconds to wait\n"
              "  --name NAME        who it is\n"
              "                     second line\n"
              "  --help             print this help\n");
}

// The options every command shares are refused in the same words by each of them.
using Parser = std::function<std::string(std::vector<std::string>)>;

struct SharedCase {
    std::vector<std::string> args;
    std::string error;
};

void PrintTo(const SharedCase& c, std::ostream* out) { *out << testing::PrintToString(c.args); }

class SharedOptions : public testing::TestWithParam<SharedCase> {};

TEST_P(SharedOptions, AreCheckedAlikeByEveryCommand) {
    const std::vector<std::pair<const char*, Parser>> parsers = {
        {"sim",
         [](std::vector<std::string> args) {
             args.insert(args.begin(), "script");
             return ParseSimOptions(args).error;
         }},
        {"autoplay", [](std::vector<std::string> args) { return ParseAutoplayOptions(args).error; }},
        {"play", [](std::vector<std::string> args) { return ParsePlayOptions(args).error; }},
    };
    for (const auto& [command, parse] : parsers) EXPECT_EQ(parse(GetParam().args), GetParam().error) << command;
}

INSTANTIATE_TEST_SUITE_P(
    Values, SharedOptions,
    testing::Values(SharedCase{{"--seed", "4294967295", "--size=1x8192", "--max-seconds", "1e9", "--verbose"}, ""},
                    SharedCase{{"--assets", "a", "--data=d"}, ""},
                    SharedCase{{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, got \"-1\""},
                    SharedCase{{"--size", "0x10"}, "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"0x10\""},
                    SharedCase{{"--size=8193x10"},
                               "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"8193x10\""},
                    SharedCase{{"--max-seconds", "inf"}, "--max-seconds needs a number of seconds above 0 and at most 2305843009, got \"inf\""},
                    SharedCase{{"--size", "99999999999x10"},
                               "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"99999999999x10\""},
                    SharedCase{{"--size", "720x-1280"},
                               "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"720x-1280\""},
                    SharedCase{{"--seed", "1e3"}, "--seed needs a whole number from 0 to 4294967295, got \"1e3\""},
                    SharedCase{{"--max-seconds", "-5"}, "--max-seconds needs a number of seconds above 0 and at most 2305843009, got \"-5\""},
                    SharedCase{{"--max-seconds", "2305843009"}, ""},
                    SharedCase{{"--max-seconds", "2305843010"},
                               "--max-seconds needs a number of seconds above 0 and at most 2305843009, got \"2305843010\""},
                    SharedCase{{"--vesk-url", "http://127.0.0.1:8123"}, ""},
                    SharedCase{{"--vesk-url=http://collector.example"},
                               "--vesk-url needs an address such as https://host[:port], or http to a loopback host, "
                               "got \"http://collector.example\""},
                    SharedCase{{"--data"}, "--data needs a value"},
                    SharedCase{{"--verbose=1"}, "--verbose takes no value, got \"1\""}));

TEST(SimCommand, TakesTheScriptAsAnOptionToo) {
    const SimOptionsParse parsed = ParseSimOptions({"--script", "run.script", "--dt=0.02"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.script, "run.script");
    std::ostringstream out, err;
    EXPECT_EQ(RunSim({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("\n  --script FILE "), std::string::npos) << out.str();
}

TEST(AssetsFolder, TheOneAskedForMustExistAndTheBuildFindsTheSourceTree) {
    std::string error;
    test::TempFolder folder;
    test::WriteFile(folder.Path() / "file", "x");

    EXPECT_EQ(FindAssetsFolder(folder.Path(), error), folder.Path());
    EXPECT_FALSE(FindAssetsFolder("/nonexistent/assets", error));
    EXPECT_EQ(error, "the assets folder \"/nonexistent/assets\" (--assets) does not exist");
    EXPECT_FALSE(FindAssetsFolder(folder.Path() / "file", error));
    EXPECT_NE(error.find("(--assets) is not a folder"), std::string::npos) << error;

    {
        test::ScopedEnvironment variable("BLUSH_ASSETS", folder.Path().c_str());
        EXPECT_EQ(FindAssetsFolder({}, error), folder.Path());
        EXPECT_EQ(FindAssetsFolder("/elsewhere", error), std::nullopt) << "--assets comes first";
    }
    {
        test::ScopedEnvironment variable("BLUSH_ASSETS", "/nonexistent/env");
        EXPECT_FALSE(FindAssetsFolder({}, error));
        EXPECT_EQ(error, "the assets folder \"/nonexistent/env\" (BLUSH_ASSETS) does not exist");
    }
    test::ScopedEnvironment unset("BLUSH_ASSETS", nullptr);
    EXPECT_EQ(FindAssetsFolder({}, error), std::filesystem::path(BLUSH_SOURCE_DIR) / "assets")
        << "this test runs from the build folder";
}

TEST(SimCommand, SaysWhatIsWrongWithTheAssetsFolder) {
    const auto missing = test::RunScript("frames 1\n", {"--assets", "/nonexistent"});
    EXPECT_EQ(missing.code, kSimNotStarted);
    EXPECT_EQ(missing.err, "blush sim: the assets folder \"/nonexistent\" (--assets) does not exist\n");

    test::TempFolder empty;
    const auto bare = test::RunScript("frames 1\n", {"--assets", empty.Path().string()});
    EXPECT_EQ(bare.code, kSimNotStarted);
    EXPECT_NE(bare.err.find("has no ProjectSettings.json: is it the game's assets folder?"), std::string::npos)
        << bare.err;
}

TEST(SimCommand, EchoesWarningsByDefaultAndInformationWhenVerbose) {
    const auto logBoth = [](Engine& engine, SimHost&) {
        engine.Log().Info("an information line");
        engine.Log().Warning("a warning line");
    };
    for (const bool verbose : {false, true}) {
        std::vector<std::string> options;
        if (verbose) options.push_back("--verbose");
        testing::internal::CaptureStderr();
        const auto run = test::RunScript("frames 1\n", options, logBoth);
        const std::string echoed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(echoed.find("a warning line"), std::string::npos) << echoed;
        EXPECT_EQ(echoed.find("an information line") != std::string::npos, verbose) << echoed;
    }
}

}  // namespace
}  // namespace blush
