#include "engine/core/Printable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using namespace std::string_literals;

struct HostileText {
    const char* name;
    std::string raw;    // as a file or the network delivers it
    std::string json;   // the same text inside a JSON string of a file
    std::string shown;  // as the log shows it
};

void PrintTo(const HostileText& c, std::ostream* out) { *out << c.name; }

const HostileText kHostile[] = {
    {"EscapeSequence", "\x1b[2J\x1b]0;owned\x07", "\\u001b[2J\\u001b]0;owned\\u0007", "\\x1b[2J\\x1b]0;owned\\x07"},
    {"FakeLogLine", "name\r\n[error] fake line", "name\\r\\n[error] fake line", "name\\x0d\\x0a[error] fake line"},
    {"Nul", "cut\0hidden"s, "cut\\u0000hidden", "cut\\x00hidden"},
    {"DelAndTab", "a\x7f\tb", "a\\u007f\\tb", "a\\x7f\\x09b"},
    {"C1Control", "\xc2\x9b" "31m", "\\u009b31m", "\\xc2\\x9b31m"},
    {"NotUtf8", "\xff\xfe" "x", "\xff\xfe" "x", "\\xff\\xfex"},
    {"Overlong", "\xc0\xaf" "etc", "\xc0\xaf" "etc", "\\xc0\\xafetc"},
    {"Surrogate", "\xed\xa0\x80", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"PastTheLast", "\xf4\x90\x80\x80", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"CutSequence", "\xe2\x82", "\xe2\x82", "\\xe2\\x82"},
    {"StrayContinuation", "a\x80" "b", "a\x80" "b", "a\\x80b"},
    {"Printable", "Lèvres \xe2\x82\xac \xf0\x9f\x92\x84 \\x41", "Lèvres \xe2\x82\xac \xf0\x9f\x92\x84 \\\\x41",
     "Lèvres \xe2\x82\xac \xf0\x9f\x92\x84 \\x41"},
};

// True when a line holds a byte a terminal acts on.
bool HasControlBytes(const std::string& line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

class Hostile : public ::testing::TestWithParam<HostileText> {};

TEST_P(Hostile, IsEscapedByteForByteAndValidTextIsKept) {
    EXPECT_EQ(PrintableText(GetParam().raw), GetParam().shown);
    EXPECT_EQ(Printable(GetParam().raw), "'" + GetParam().shown + "'");
}

// Names and types from a scene file reach the log in the lines about the file, in lines the
// game writes with an object's name, and as the context of every line logged about the object.
// (The engine's texts from JSON files end at a NUL, so the texts holding one are left out.)
class HostileInFile : public Hostile {};

TEST_P(HostileInFile, IsEscapedWhereSceneFileTextReachesTheLog) {
    const HostileText& hostile = GetParam();
    test::AssetFolder assets;
    assets.Write("ProjectSettings.json", R"({"scenes": ["Hostile"]})");
    assets.Write("scenes/Hostile.json", "{\"objects\": [{\"name\": \"N" + hostile.json +
                                            "\", \"components\": [{\"type\": \"T" + hostile.json + "\"}]}]}");
    assets.Write("data/Odd.json", "{\"type\": \"D" + hostile.json + "\", \"fields\": {}}");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    test::LogCapture capture(engine);

    ASSERT_TRUE(engine.Scenes().LoadScene("Hostile"));
    ASSERT_EQ(engine.ActiveScene()->Roots().size(), 1u);
    GameObject& object = *engine.ActiveScene()->Roots()[0];
    EXPECT_EQ(object.Name(), "N" + hostile.raw) << "the object keeps its name; only the log escapes it";
    engine.Loaded().Load<DataAsset>("Odd");
    // As the game's own lines put a name in: the log escapes it wherever it came from.
    engine.Log().Info("UndoButton on \"" + object.Name() + "\": nothing to undo");
    engine.Log().Warning("the object said nothing", &object);

    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Hostile.json: /N" + hostile.shown +
                                                     ": unknown component type \"T" + hostile.shown + "\""));
    EXPECT_TRUE(capture.Contains(LogType::Error, "data/Odd.json: unknown data asset type \"D" + hostile.shown + "\""));
    EXPECT_TRUE(capture.Contains(LogType::Info, "UndoButton on \"N" + hostile.shown + "\": nothing to undo"));
    ASSERT_FALSE(capture.lines.empty());
    EXPECT_EQ(capture.lines.back().context, "N" + hostile.shown);
    for (const LogMessage& line : capture.lines) {
        EXPECT_FALSE(HasControlBytes(line.text)) << line.text;
        EXPECT_FALSE(HasControlBytes(line.context)) << line.context;
    }
}

std::string TextName(const ::testing::TestParamInfo<HostileText>& text) { return text.param.name; }

std::vector<HostileText> WithoutNul() {
    std::vector<HostileText> texts;
    for (const HostileText& text : kHostile) {
        if (text.raw.find('\0') == std::string::npos) texts.push_back(text);
    }
    return texts;
}

INSTANTIATE_TEST_SUITE_P(Texts, Hostile, ::testing::ValuesIn(kHostile), TextName);
INSTANTIATE_TEST_SUITE_P(Texts, HostileInFile, ::testing::ValuesIn(WithoutNul()), TextName);

TEST(Printable, CutsLongTextsAndMarksTheCut) {
    EXPECT_EQ(Printable("abcdef", 3), "'abc...'");
    EXPECT_EQ(Printable("abc", 3), "'abc'");
    // A character cut in two shows its first bytes escaped.
    EXPECT_EQ(Printable("ab\xe2\x82\xac", 4), "'ab\\xe2\\x82...'");
}

}  // namespace
}  // namespace blush
