#include "app/host/Script.h"

#include <gtest/gtest.h>

#include <string>

namespace blush {
namespace {

using Kind = ScriptCommandKind;

// A script line and the command it must parse to. Fields that a row leaves out are compared too,
// so a command has to keep the ones it does not use at these defaults.
struct GoodLine {
    std::string text;
    Kind kind;
    double seconds = 0.0;
    std::int64_t frames = 0;
    Vector2 position;
    std::string target;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing row as its quoted script
// text instead of a dump of bytes.
void PrintTo(const GoodLine& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class ScriptGoodLine : public testing::TestWithParam<GoodLine> {};

TEST_P(ScriptGoodLine, ParsesToItsCommand) {
    const GoodLine& expected = GetParam();
    const ScriptParse parsed = ParseScript(expected.text);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // Fatal on purpose, because the checks below read commands[0].
    ASSERT_EQ(parsed.commands.size(), 1u);
    const ScriptCommand& command = parsed.commands[0];
    EXPECT_EQ(command.kind, expected.kind);
    // Rows hold a single line each, and numbering starts at 1.
    EXPECT_EQ(command.line, 1);
    EXPECT_DOUBLE_EQ(command.seconds, expected.seconds);
    EXPECT_EQ(command.frames, expected.frames);
    EXPECT_FLOAT_EQ(command.position.x, expected.position.x);
    EXPECT_FLOAT_EQ(command.position.y, expected.position.y);
    EXPECT_EQ(command.target, expected.target);
}

// Lets a row stop at the last field its command sets. A row with a target must spell out the
// fields before it, hence the runs of 0.0, 0, {} in the table.
GoodLine Good(std::string text, Kind kind, double seconds = 0.0, std::int64_t frames = 0,
              Vector2 position = {}, std::string target = {}) {
    return {std::move(text), kind, seconds, frames, position, std::move(target)};
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptGoodLine,
    testing::Values(
        Good("wait 1.5", Kind::Wait, 1.5), Good("wait 0", Kind::Wait, 0.0),
        Good("wait 2e-1", Kind::Wait, 0.2), Good("frames 0", Kind::Frames),
        Good("frames 120", Kind::Frames, 0.0, 120),
        Good("press 0.25 0.75", Kind::Press, 0.0, 0, {0.25f, 0.75f}),
        Good("move 1 0", Kind::Move, 0.0, 0, {1.0f, 0.0f}), Good("release", Kind::Release),
        Good("tap 0 1", Kind::Tap, 0.0, 0, {0.0f, 1.0f}),
        Good("tap-object /Canvas/InGameUI/FullscreenTapToStart", Kind::TapObject, 0.0, 0, {},
             "/Canvas/InGameUI/FullscreenTapToStart"),
        Good("tap-object Main Camera", Kind::TapObject, 0.0, 0, {}, "Main Camera"),
        Good("hold-object Brush 2", Kind::HoldObject, 2.0, 0, {}, "Brush"),
        Good("drag-object /Face/Left Cheek  0.5", Kind::DragObject, 0.5, 0, {}, "/Face/Left Cheek"),
        Good("key escape", Kind::Key, 0.0, 0, {}, "escape"), Good("focus lost", Kind::FocusLost),
        Good("focus gained", Kind::FocusGained),
        Good("until StartMakeUp", Kind::Until, kDefaultUntilTimeout, 0, {}, "StartMakeUp"),
        Good("until InGameUI.OnLevelStart 3", Kind::Until, 3.0, 0, {}, "InGameUI.OnLevelStart"),
        Good("quit", Kind::Quit), Good("  \twait 1 # trailing comment\r", Kind::Wait, 1.0),
        Good("screenshot shots/station 1.png ", Kind::Screenshot, 0.0, 0, {}, "shots/station 1.png")));

// The error is the whole message, line number included, so rewording one in the parser means
// changing its row here.
struct BadScript {
    std::string text;
    std::string error;
};

void PrintTo(const BadScript& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class ScriptBadLine : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptBadLine, FailsNamingTheLineAndWhatWasExpected) {
    const ScriptParse parsed = ParseScript(GetParam().text);
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.error, GetParam().error);
    // A failed parse hands back no commands at all, not even those from good lines before the bad
    // one, such as the "wait 1" that opens the first row.
    EXPECT_TRUE(parsed.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptBadLine,
    testing::Values(
        BadScript{"wait 1\n\n# note\nwait abc",
                  "line 4: wait needs a number of seconds, got \"abc\""},
        BadScript{"wait", "line 1: wait needs a number of seconds"},
        BadScript{"wait -1",
                  "line 1: wait needs a number of seconds that is not negative, got \"-1\""},
        BadScript{"wait nan", "line 1: wait needs a number of seconds, got \"nan\""},
        BadScript{"wait inf", "line 1: wait needs a number of seconds, got \"inf\""},
        BadScript{"wait 1e999", "line 1: wait needs a number of seconds, got \"1e999\""},
        BadScript{"wait 1s", "line 1: wait needs a number of seconds, got \"1s\""},
        BadScript{"wait 1 2", "line 1: unexpected \"2\" after wait SECONDS"},
        BadScript{"frames 2.5", "line 1: frames needs a whole number of frames, got \"2.5\""},
        BadScript{"frames -3",
                  "line 1: frames needs a whole number of frames that is not negative, got \"-3\""},
        BadScript{"press 0.5", "line 1: press needs X and Y between 0 and 1"},
        BadScript{"press 1.5 0", "line 1: press needs X between 0 and 1, got \"1.5\""},
        BadScript{"move 0 -0.1", "line 1: move needs Y between 0 and 1, got \"-0.1\""},
        BadScript{"tap x 0", "line 1: tap needs X between 0 and 1, got \"x\""},
        BadScript{"release now", "line 1: unexpected \"now\" after release"},
        BadScript{"tap-object", "line 1: tap-object needs an object path or name"},
        BadScript{"hold-object Brush",
                  "line 1: hold-object needs an object path or name and a number of seconds"},
        BadScript{"drag-object Face soon",
                  "line 1: drag-object needs a number of seconds, got \"soon\""},
        BadScript{"key Space",
                  "line 1: key needs a lower-case key name (\"space\", \"escape\", \"a\"), got "
                  "\"Space\""},
        BadScript{"key", "line 1: key needs a key name"},
        BadScript{"focus", "line 1: focus needs \"lost\" or \"gained\""},
        BadScript{"focus away", "line 1: focus needs \"lost\" or \"gained\", got \"away\""},
        BadScript{"until", "line 1: until needs an event name"},
        BadScript{"until Ping -2",
                  "line 1: until needs a number of seconds that is not negative, got \"-2\""},
        BadScript{"until Ping 2 3", "line 1: unexpected \"3\" after until EVENT [TIMEOUT]"},
        BadScript{"quit\nWait 1",
                  "line 2: unknown command \"Wait\"; expected one of wait, frames, press, move, "
                  "release, tap, "
                  "tap-object, hold-object, drag-object, key, focus, until, quit, screenshot"},
        BadScript{"screenshot", "line 1: screenshot needs a file name"}));

TEST(Script, SkipsBlankAndCommentLinesAndNumbersTheRest) {
    const ScriptParse parsed =
        ParseScript("# start\n\nwait 1\r\n   \n  # indented comment\nquit\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 3);
    EXPECT_EQ(parsed.commands[1].line, 6);
    EXPECT_EQ(parsed.commands[1].kind, Kind::Quit);
}

// Empty text parses successfully, so a caller cannot take an empty command list as a sign of
// failure.
TEST(Script, EmptyTextIsAnEmptyScript) {
    const ScriptParse parsed = ParseScript("");
    EXPECT_TRUE(parsed.Ok());
    EXPECT_TRUE(parsed.commands.empty());
}

}  // namespace
}  // namespace blush
