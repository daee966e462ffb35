#include "app/host/SimCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/SimTestSupport.h"

namespace blush {
namespace {

using test::RunScript;

TEST(SimCommand, ParsesEveryOptionInBothForms) {
    // Mixes "--name value" with "--name=value". The "-" after --trace and the "-5" after --epoch
    // must be taken as values although they start with a dash, and the one argument left over is
    // the script.
    const SimOptionsParse parsed = ParseSimOptions(
        {"--scene", "Game", "--assets=/a", "--data", "/d", "--trace", "-", "--dt=0.02", "--seed",
         "4294967295", "--epoch", "-5", "--size", "320x480", "--max-seconds=30.5", "run.script"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const SimOptions& options = parsed.options;
    EXPECT_EQ(options.scene, "Game");
    EXPECT_EQ(options.assetsFolder.string(), "/a");
    EXPECT_EQ(options.dataFolder.string(), "/d");
    EXPECT_EQ(options.traceFile, "-");
    EXPECT_DOUBLE_EQ(options.step, 0.02);
    // The largest unsigned 32-bit value, which would not fit if the seed were read as a signed
    // 32-bit number.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.epochMs, -5);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 480);
    EXPECT_DOUBLE_EQ(options.maxSeconds, 30.5);
    EXPECT_EQ(options.script, "run.script");
    EXPECT_FALSE(options.help);
}

TEST(SimCommand, DefaultsLeaveTheEngineItsOwnChoices) {
    // A dash on its own is accepted as the script and not refused as an unknown option.
    const SimOptionsParse parsed = ParseSimOptions({"-"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.script, "-");
    EXPECT_TRUE(parsed.options.scene.empty());
    EXPECT_TRUE(parsed.options.assetsFolder.empty());
    EXPECT_TRUE(parsed.options.dataFolder.empty());
    EXPECT_TRUE(parsed.options.traceFile.empty());
    // Absence needs its own state here, because zero and negative epochs are valid values; the
    // test above passes -5.
    EXPECT_FALSE(parsed.options.epochMs.has_value());
    EXPECT_DOUBLE_EQ(parsed.options.step, 1.0 / 60.0);
    EXPECT_EQ(parsed.options.width, 720);
    EXPECT_EQ(parsed.options.height, 1280);
    EXPECT_DOUBLE_EQ(parsed.options.maxSeconds, 600.0);
}

struct BadOptions {
    std::vector<std::string> args;
    std::string error;
};

void PrintTo(const BadOptions& c, std::ostream* out) {
    *out << testing::PrintToString(c.args);
}

class SimCommandBadOptions : public testing::TestWithParam<BadOptions> {};

// Each row runs twice: through the parser for the bare message, then through RunSim, which must
// add the "blush sim: " prefix and the usage text on the error stream and leave standard output
// empty.
TEST_P(SimCommandBadOptions, AreRefusedWithExitCodeTwoAndTheUsage) {
    EXPECT_EQ(ParseSimOptions(GetParam().args).error, GetParam().error);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim(GetParam().args, out, err), 2);
    EXPECT_EQ(err.str(), "blush sim: " + GetParam().error + "\n\n" + SimUsage());
    EXPECT_TRUE(out.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, SimCommandBadOptions,
    testing::Values(
        BadOptions{{}, "no script given"},
        BadOptions{{"a", "b"}, "one script only, got \"a\" and \"b\""},
        BadOptions{{"--fast", "a"}, "unknown option \"--fast\""},
        BadOptions{{"a", "--seed"}, "--seed needs a value"},
        BadOptions{{"--dt", "0", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"0\""},
        BadOptions{{"--dt=fast", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"fast\""},
        BadOptions{{"--dt", "1e-12", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"1e-12\""},
        BadOptions{{"--dt", "2", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"2\""},
        BadOptions{{"--dt", "nan", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"nan\""},
        BadOptions{{"--dt", "inf", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"inf\""},
        BadOptions{{"--dt", "-0.01", "a"}, "--dt needs a frame step of 0.0001 to 1 seconds, got \"-0.01\""},
        BadOptions{{"--seed", "-1", "a"},
                   "--seed needs a whole number from 0 to 4294967295, got \"-1\""},
        BadOptions{{"--seed", "4294967296", "a"},
                   "--seed needs a whole number from 0 to 4294967295, got \"4294967296\""},
        BadOptions{{"--epoch", "1.5", "a"},
                   "--epoch needs a whole number of milliseconds from -62135596800000 to 253402300799999 (years 1 to 9999), got \"1.5\""},
        BadOptions{{"--epoch", "9223372036854775807", "a"},
                   "--epoch needs a whole number of milliseconds from -62135596800000 to 253402300799999 (years 1 "
                   "to 9999), got \"9223372036854775807\""},
        BadOptions{{"--size", "720", "a"},
                   "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"720\""},
        BadOptions{{"--size", "0x10", "a"},
                   "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"0x10\""},
        BadOptions{{"--max-seconds", "inf", "a"},
                   "--max-seconds needs a number of seconds above 0 and at most 2305843009, got \"inf\""}));

TEST(SimCommand, HelpListsEveryOptionOnItsOwnLine) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim({"--help"}, out, err), 0);
    EXPECT_TRUE(err.str().empty());
    const std::string help = out.str();
    for (const char* option :
         {"--scene NAME", "--assets DIR", "--data DIR", "--trace FILE", "--dt SECONDS", "--seed N",
          "--epoch MS", "--size WxH", "--max-seconds S", "--help"}) {
        // The line break and two spaces in front prove that the option starts its own line; the
        // space behind keeps it from matching a longer name.
        EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
}

TEST(SimCommand, AnUnreadableScriptIsABadOption) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim({"/nonexistent/blush/test.script"}, out, err), 2);
    // Compared whole: unlike the refused options above, this message is not followed by the usage
    // text.
    EXPECT_EQ(err.str(), "blush sim: cannot read the script \"/nonexistent/blush/test.script\"\n");
}

TEST(SimCommand, TraceGoesToStandardOutputForADash) {
    test::TempFolder folder;
    test::WriteFile(folder.Path() / "s", "frames 1\n");
    std::ostringstream out;
    std::ostringstream err;
    // The callback logs through the engine, and its line is expected in the trace at frame 0 and
    // time 0.0.
    const int code = RunSim({"--trace", "-", (folder.Path() / "s").string()}, out, err,
                            [](Engine& engine, SimHost&) { engine.Log().Info("hello"); });
    EXPECT_EQ(code, 0) << err.str();
    // Searched for rather than compared, so other trace lines may stand around it.
    EXPECT_NE(out.str().find("{\"frame\":0,\"time\":0.0,\"real\":0.0,\"type\":\"log\",\"level\":"
                             "\"info\",\"text\":\"hello\"}\n"),
              std::string::npos)
        << out.str();
}

TEST(SimCommand, SkipsAScreenshotHeadlessWithOneWarning) {
    test::TempFolder folder;
    test::WriteFile(folder.Path() / "s", "screenshot a.png\nframes 1\nscreenshot b.png\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSim({"--trace", "-", (folder.Path() / "s").string()}, out, err,
                     [](Engine&, SimHost&) {}),
              0)
        << err.str();
    const std::string trace = out.str();
    const std::string warning =
        R"("level":"warning","text":"line 1: screenshot needs a window (blush play --script))";
    const std::size_t first = trace.find(warning);
    ASSERT_NE(first, std::string::npos) << trace;
    EXPECT_EQ(trace.find("screenshot needs", first + warning.size()), std::string::npos) << trace;
    EXPECT_FALSE(std::filesystem::exists("a.png"));
}

// An assets folder with the project's scene list and an empty scene.
class SimCommandScenes : public testing::Test {
protected:
    // The name in the project's list and the file name under scenes must agree, since the tests
    // load the scene by that name.
    void SetUp() override {
        test::WriteFile(_assets.Path() / "ProjectSettings.json", R"({"scenes": ["Empty"]})");
        test::WriteFile(_assets.Path() / "scenes" / "Empty.json",
                        R"({"name": "Empty", "objects": []})");
    }
    std::vector<std::string> Options(std::vector<std::string> more = {}) const {
        // Puts the assets option in front of the extra ones: Options({"--scene", "Empty"}) becomes
        // --assets, the folder, --scene, Empty.
        more.insert(more.begin(), {"--assets", _assets.Path().string()});
        return more;
    }

    // GoogleTest builds a new fixture object for each test, so no two tests share this folder.
    test::TempFolder _assets;
};

TEST_F(SimCommandScenes, LoadsTheProjectsFirstSceneOrTheNamedOne) {
    // The first round names no scene and must fall back to the first in the project's list; the
    // second asks for the same scene by name, so both expect the same trace line.
    for (const auto& options : {Options(), Options({"--scene", "Empty"})}) {
        const auto run = RunScript("frames 2\n", options);
        EXPECT_EQ(run.code, 0) << run.err;
        // The trace is written from before the load on.
        const auto scenes = test::LinesOfType(run.trace, "scene");
        ASSERT_FALSE(scenes.empty());
        // Looks at the last scene line only, so earlier ones for other steps of the load do not
        // matter.
        EXPECT_EQ(
            scenes.back(),
            "{\"frame\":0,\"time\":0.0,\"real\":0.0,\"type\":\"scene\",\"name\":\"Empty\",\"op\":"
            "\"loaded\"}");
        // The assets folder's path must not appear in the trace, which would otherwise differ with
        // the place a run loads from.
        for (const auto& line : run.trace) {
            EXPECT_EQ(line.find(_assets.Path().string()), std::string::npos) << line;
        }
    }
}

TEST_F(SimCommandScenes, ExitsWithThreeWhenNoSceneLoads) {
    const auto missing = RunScript("frames 1\n", Options({"--scene", "Missing"}));
    EXPECT_EQ(missing.code, 3);
    EXPECT_NE(missing.err.find("blush sim: cannot load the scene \"Missing\""), std::string::npos)
        << missing.err;

    test::TempFolder empty;
    test::WriteFile(empty.Path() / "ProjectSettings.json", R"({"scenes": []})");
    const auto none = RunScript("frames 1\n", {"--assets", empty.Path().string()});
    EXPECT_EQ(none.code, 3);
    EXPECT_NE(none.err.find("blush sim: the project lists no scenes"), std::string::npos)
        << none.err;
}

}  // namespace
}  // namespace blush
