/*
 * Checks the JSON writer and reader that work on records through their Reflect methods. A record
 * names its members once, in Reflect, and that one list serves both directions: ToJson writes the
 * members in that order, while FromJson looks them up by name in whatever order the text has them.
 * The reader separates two kinds of trouble: a member of the wrong type keeps its value and is
 * noted, whereas malformed text makes the whole read fail with an offset. The small records at the
 * top are the fixtures, and Filled gives a Sample with awkward values in its members.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Reflection.h"
#include "sdk/analytics/util/RecordJson.h"

namespace blush {
namespace {

// The gap between 0 and 7 shows that an enum travels as its underlying number: Busy is written as
// 7, not as its position 1 or its name.
enum class Mood : std::int32_t { Calm = 0, Busy = 7 };

struct Inner {
    bool on = false;
    double ratio = 0.0;
    std::int32_t count = 0;

    // The strings are the JSON keys and the order of the calls is the order of output, so changing
    // either changes the text that the writer tests expect.
    void Reflect(Fields& fields) {
        fields.Field("on", on);
        fields.Field("ratio", ratio);
        fields.Field("count", count);
    }
};

struct Item {
    std::string key;
    std::vector<std::string> values;

    void Reflect(Fields& fields) {
        fields.Field("key", key);
        fields.Field("values", values);
    }
};

// Several defaults are deliberately not zero, such as -1 and "default", so a member that was left
// alone can be told from one that was read as zero or empty.
struct Sample {
    std::string name = "default";
    std::int32_t small = -1;
    std::int64_t big = -1;
    float single = 0.5f;
    double real = 0.25;
    bool flag = false;
    Mood mood = Mood::Calm;
    Inner inner;
    std::vector<Item> items;

    void Reflect(Fields& fields) {
        fields.Field("name", name);
        fields.Field("small", small);
        fields.Field("big", big);
        fields.Field("single", single);
        fields.Field("real", real);
        fields.Field("flag", flag);
        fields.Field("mood", mood);
        fields.Field("inner", inner);
        fields.Field("items", items);
    }
};

Sample Filled() {
    Sample sample;
    sample.name = "quote \" backslash \\ tab \t";
    // The smallest 32-bit value is reached by subtraction because the literal 2147483648 does not
    // fit an int before the minus sign is applied.
    sample.small = -2147483647 - 1;
    // This is 2^53 + 1, which a double cannot hold. If the number passed through a double on the
    // way, it would end in 992 instead of 993.
    sample.big = 9007199254740993LL;
    sample.single = 0.1f;
    sample.real = 1e21;
    sample.flag = true;
    sample.mood = Mood::Busy;
    sample.inner = {true, 2.5, 3};
    // The second item has no values, so the output must still contain an empty list for it.
    sample.items = {{"a", {"x", "y"}}, {"b", {}}};
    return sample;
}

TEST(JsonRecordWriter, WritesCompactlyInDeclaredOrderWithEveryKindOfField) {
    EXPECT_EQ(ToJson(Filled()),
              R"({"name":"quote \" backslash \\ tab \t","small":-2147483648,"big":9007199254740993,)"
              R"("single":0.1,"real":1e+21,"flag":true,"mood":7,"inner":{"on":true,"ratio":2.5,"count":3},)"
              R"("items":[{"key":"a","values":["x","y"]},{"key":"b","values":[]}]})");
    Sample empty;
    empty.name.clear();
    EXPECT_EQ(ToJson(empty), R"({"name":"","small":-1,"big":-1,"single":0.5,"real":0.25,"flag":false,"mood":0,)"
                             R"("inner":{"on":false,"ratio":0,"count":0},"items":[]})");
}

struct EscapeCase {
    std::string text;
    std::string json;
};

TEST(JsonRecordWriter, EscapesTextsByJsonRulesAndReplacesMalformedUtf8) {
    // The control-character case passes an explicit length because the text starts with a NUL,
    // which would otherwise end it at once. For malformed input the output has one U+FFFD (EF BF
    // BD) per rejected byte: one for the cut C3, two for C0 AF and three for ED A0 80.
    const std::vector<EscapeCase> cases = {
        {"plain", R"("plain")"},
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f/", "\"\x7f/\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"\xC3", "\"\xEF\xBF\xBD\""},                  // a cut sequence
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // an overlong '/'
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        {"\xFF", "\"\xEF\xBF\xBD\""},
    };
    for (const EscapeCase& c : cases) {
        std::string out;
        JsonRecordWriter::AppendString(out, c.text);
        EXPECT_EQ(out, c.json) << c.text;
        rapidjson::Document parsed;
        // An independent parser with encoding validation confirms that the output is well-formed
        // JSON and valid UTF-8, even where the input was not.
        parsed.Parse<rapidjson::kParseValidateEncodingFlag>(out.c_str(), out.size());
        EXPECT_FALSE(parsed.HasParseError()) << out;
    }
}

TEST(JsonRecordWriter, WritesTheShortestNumbersThatReadBackExactly) {
    // The list covers the extremes of the range, a value that needs many digits (1/3), exponents
    // in both directions and negative zero.
    const std::vector<double> doubles = {0.1, 1.0 / 3.0, 1e21, 1e-7, 123456789.125, -0.0, 5e-324,
                                         std::numeric_limits<double>::max(), 2.5, 1.2};
    for (double value : doubles) {
        Inner inner;
        inner.ratio = value;
        const std::string json = ToJson(inner);
        Inner back;
        std::string error;
        ASSERT_TRUE(FromJson(json, back, error)) << json << ": " << error;
        // Negative zero compares equal to zero, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back.ratio), std::signbit(value)) << json;
        EXPECT_EQ(back.ratio, value) << json;
    }
    std::string out;
    JsonRecordWriter::AppendDouble(out, 1.2);
    out += ' ';
    JsonRecordWriter::AppendFloat(out, 0.1f);
    out += ' ';
    // Widening 0.1f keeps the rounding error of the float, so as a double it needs 17 digits.
    // AppendFloat stops at "0.1" because that is enough to find the same float again.
    JsonRecordWriter::AppendDouble(out, static_cast<double>(0.1f));
    EXPECT_EQ(out, "1.2 0.1 0.10000000149011612");
}

TEST(JsonRecordReader, IgnoresUnknownMembersAndKeepsDefaultsOfMissingOnesInAnyOrder) {
    Sample sample;
    std::string error;
    // The unknown member holds nested lists, a null and a text containing a closing brace, so
    // skipping it takes real parsing and not just a search for the next brace. The name ends in a
    // surrogate pair, which must become a single four-byte UTF-8 character.
    ASSERT_TRUE(FromJson(R"( { "extra" : {"deep": [1, {"x": null}], "s": "}"}, "flag" : true ,
                              "items": [{"values": ["v"], "key": "k", "unknown": [[]]}],
                              "small": 42, "inner": {"count": 9, "skip": "me"}, "name": "n\u00e9\ud83d\ude00" } )",
                         sample, error))
        << error;
    EXPECT_EQ(sample.name, "n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(sample.small, 42);
    // The text has no big, no single and no inner.on, so these keep their defaults. For inner this
    // means that reading some members of a nested record leaves the others alone.
    EXPECT_EQ(sample.big, -1);
    EXPECT_EQ(sample.single, 0.5f);
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.inner.count, 9);
    EXPECT_FALSE(sample.inner.on);
    ASSERT_EQ(sample.items.size(), 1u);
    EXPECT_EQ(sample.items[0].key, "k");
    EXPECT_EQ(sample.items[0].values, std::vector<std::string>{"v"});
}

TEST(JsonRecordReader, ReadsBackWhatTheWriterWrote) {
    const Sample original = Filled();
    const std::string json = ToJson(original);
    Sample back;
    // The target already holds an item. Reading must replace the list and not append to it, hence
    // two items at the end and not three.
    back.items = {{"stale", {"old"}}};
    std::string error;
    ASSERT_TRUE(FromJson(json, back, error)) << error;
    EXPECT_EQ(ToJson(back), json);
    EXPECT_EQ(back.items.size(), 2u);
}

TEST(JsonRecordReader, KeepsMistypedMembersAtTheirValuesAndNamesThem) {
    // The reader is driven by hand, in the order BeginRoot, Reflect, EndRoot, because the list of
    // mistyped members is taken from the reader itself.
    JsonRecordReader reader(R"({"name": 5, "small": 1.5, "big": "x", "flag": "true", "inner": [1],
                               "items": [{"key": "k", "values": [1, "ok"]}], "real": 2})");
    Sample sample;
    ASSERT_TRUE(reader.BeginRoot());
    sample.Reflect(reader);
    ASSERT_TRUE(reader.EndRoot()) << reader.Error();
    EXPECT_EQ(sample.name, "default");
    EXPECT_EQ(sample.small, -1);
    EXPECT_EQ(sample.big, -1);
    EXPECT_FALSE(sample.flag);
    // A whole number is accepted for a floating-point member, whereas 1.5 for the integer member
    // small is refused.
    EXPECT_EQ(sample.real, 2.0);
    ASSERT_EQ(sample.items.size(), 1u);
    // A mistyped list element still takes up its place as an empty text, so "ok" stays at index 1
    // and later elements do not shift.
    EXPECT_EQ(sample.items[0].values, (std::vector<std::string>{"", "ok"}));
    // A note starts with the path to the value, with list indexes in brackets, followed by the
    // expected and the actual kind.
    const std::vector<std::string> expected = {
        "name: expected a text, got a number",       "small: expected a whole number of 32 bits, got a number",
        "big: expected a whole number, got a text", "flag: expected true or false, got a text",
        "inner: expected an object, got a list",    "items[0].values[0]: expected a text, got a number",
    };
    EXPECT_EQ(reader.Mistyped(), expected);
}

TEST(JsonRecordReader, RefusesTextThatIsNotWellFormedJson) {
    // A few of these are valid JSON that is refused all the same: "[]" because the root must be an
    // object, and the 300 nested lists under "unknown" because nesting is limited. The other cases
    // with "unknown" show that errors are also found inside members that are merely skipped.
    const std::vector<std::string> malformed = {
        "",
        "   ",
        "[]",
        "{",
        R"({"name":"open)",
        R"({"name":"a",})",
        R"({"name" "a"})",
        R"({"name":"a" "small":1})",
        R"({"small":01})",
        R"({"small":1.})",
        R"({"small":-})",
        R"({"real":1e})",
        R"({"flag":tru})",
        R"({"name":"bad \q escape"})",
        R"({"name":"\u12G4"})",
        std::string("{\"name\":\"a\nb\"}"),
        R"({"items":[{"key":"a"},]})",
        R"({"items":[{"key":"a"} {"key":"b"}]})",
        R"({"unknown":[1,2,}})",
        R"({"unknown":{"a":1,}})",
        R"({"name":"a"} trailing)",
        R"({"name":"a"}})",
        std::string(300, '[') + std::string(300, ']'),
        R"({"unknown":)" + std::string(300, '[') + std::string(300, ']') + "}",
        R"({"inner":{"on":true)",
    };
    for (const std::string& text : malformed) {
        Sample sample;
        std::string error;
        EXPECT_FALSE(FromJson(text, sample, error)) << text;
        EXPECT_NE(error.find("malformed JSON at offset"), std::string::npos) << text << " -> " << error;
    }
}

TEST(JsonRecordReader, ReadsABareArrayThroughAWrapperMember) {
    struct Items {
        std::vector<Item> list;
        // The name given here has to equal the one passed to FromJsonArrayText, since that is the
        // member the bare list is read into.
        void Reflect(Fields& fields) { fields.Field("dataArray", list); }
    };
    Items items;
    std::string error;
    ASSERT_TRUE(FromJsonArrayText(R"( [{"key":"a"},{"key":"b","values":["1"]}] )", "dataArray", items, error)) << error;
    ASSERT_EQ(items.list.size(), 2u);
    EXPECT_EQ(items.list[1].values, std::vector<std::string>{"1"});
    // Refused are an object in place of the list, a second list after the first, a list that is
    // not closed, and a text that merely contains a list.
    for (const char* text : {R"({"dataArray":[]})", "[{}] []", "[", "\"[]\""}) {
        Items other;
        EXPECT_FALSE(FromJsonArrayText(text, "dataArray", other, error)) << text;
    }
}

}  // namespace
}  // namespace blush

namespace blush {
namespace {

struct Texts {
    std::vector<std::string> list;
    void Reflect(Fields& fields) { fields.Field("list", list); }
};

// Shifting the run over 140 offsets makes a reader that scans several bytes at once meet it in
// many alignments. Backslashes are doubled when written, so a run of 1 followed by a quote becomes
// three backslashes and a quote, and that quote does not end the text.
TEST(JsonRecordReader, FindsTheEndOfTextsWithBackslashRunsAtEveryOffset) {
    for (int offset = 0; offset < 140; ++offset) {
        for (int run = 1; run <= 5; ++run) {
            // A text whose escaped form puts a run of `run` written backslashes (and an escaped
            // quote after odd runs) at `offset`, inside a list so that it is also skipped over.
            std::string text(static_cast<std::size_t>(offset), 'x');
            text += std::string(static_cast<std::size_t>(run), '\\');
            if (run % 2 == 1) text += '"';
            // The tail looks like the end of the list and the object. A reader that closes the
            // text too early would run into these brackets and fail or return a different list.
            text += "]},\"y";
            Texts written;
            written.list = {text, "after", text};
            const std::string json = ToJson(written);
            Texts read;
            std::string error;
            ASSERT_TRUE(FromJson(json, read, error)) << offset << "/" << run << ": " << error;
            EXPECT_EQ(read.list, written.list) << offset << "/" << run;
        }
    }
}

}  // namespace
}  // namespace blush
