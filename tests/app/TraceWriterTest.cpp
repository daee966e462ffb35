/*
 * Checks the JSON lines a TraceWriter puts on a stream while it is attached to an engine. Each
 * test attaches a writer to a string stream, makes the engine trace, log or store something, and
 * compares the resulting text line by line. The engine and the stream are declared before the
 * writer, so both outlive it when the scope unwinds.
 */
#include "app/host/TraceWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A final newline adds no empty entry, because getline finds nothing after it, so the size of the
// result equals the number of records written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TraceWriter, WritesEveryValueKindAfterTheClockFields) {
    Engine engine(test::QuietOptions());
    std::ostringstream out;
    TraceWriter writer(engine, out);
    engine.Tracing().Write({"custom",
                            {{"count", std::int64_t{-5}},
                             {"ratio", 0.1},
                             {"huge", 1e300},
                             {"none", std::numeric_limits<double>::quiet_NaN()},
                             {"flag", true},
                             {"text", std::string("say \"hi\"\\\n\t\x01")},
                             {"bytes", std::string("ok\xff\xc3(\xe2\x82\xac")},
                             {"list", std::vector<std::string>{"a", ""}}}});
    // One step moves the clock on, so the event below carries frame 1 and a time of 1/60 s.
    engine.Step();
    engine.Tracing().Event("Ping", {"1", "2"});

    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        "{\"frame\":0,\"time\":0.0,\"real\":0.0,\"type\":\"custom\",\"count\":-5,\"ratio\":0.1,"
        "\"huge\":1e300,\"none\":null,\"flag\":true,\"text\":\"say \\\"hi\\\"\\\\\\n\\t\\u0001\","
        "\"bytes\":\"ok\xef\xbf\xbd\xef\xbf\xbd(\xe2\x82\xac\",\"list\":[\"a\",\"\"]}");
    EXPECT_EQ(lines[1],
              "{\"frame\":1,\"time\":0.016666667,\"real\":0.016666667,\"type\":\"event\",\"name\":"
              "\"Ping\","
              "\"args\":[\"1\",\"2\"]}");
    EXPECT_EQ(writer.LinesWritten(), 2);
}

TEST(TraceWriter, WritesLogLinesAndStoredSettingWritesInOrder) {
    Engine engine(test::QuietOptions());
    std::ostringstream out;
    TraceWriter writer(engine, out);
    // The integer arrives in the trace as the text "3", and the deletion further down shows up as
    // a write of an empty value.
    engine.Settings().SetInt("coins", 3);
    engine.Log().Warning("low on coins");
    engine.Settings().SetString("name", "Ada");
    engine.Settings().DeleteKey("coins");

    const auto lines = Lines(out.str());
    const std::string clock = "{\"frame\":0,\"time\":0.0,\"real\":0.0,";
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], clock + "\"type\":\"pref\",\"key\":\"coins\",\"value\":\"3\"}");
    EXPECT_EQ(lines[1],
              clock + "\"type\":\"log\",\"level\":\"warning\",\"text\":\"low on coins\"}");
    EXPECT_EQ(lines[2], clock + "\"type\":\"pref\",\"key\":\"name\",\"value\":\"Ada\"}");
    EXPECT_EQ(lines[3], clock + "\"type\":\"pref\",\"key\":\"coins\",\"value\":\"\"}");
}

TEST(TraceWriter, MasksTextsThatDifferBetweenRuns) {
    Engine engine(test::QuietOptions());
    std::ostringstream out;
    TraceWriter writer(engine, out);
    const std::string data = engine.App().PersistentDataPath().string();
    writer.Mask(data, "<data>");
    // An empty text is found at every position, so a mask for it must have no effect on the lines
    // expected below.
    writer.Mask("", "<never>");
    // The folder occurs twice in one message, which shows that masking goes on after the first
    // match.
    engine.Log().Error("cannot open " + data + "/a and " + data + "/b");
    engine.Tracing().Event("Saved", {data + "/save.json"});

    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"text\":\"cannot open <data>/a and <data>/b\""), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("\"args\":[\"<data>/save.json\"]"), std::string::npos) << lines[1];
}

TEST(TraceWriter, StopsListeningWhenDestroyed) {
    Engine engine(test::QuietOptions());
    std::ostringstream out;
    {
        // The inner scope destroys the writer while the engine and the stream live on, so the
        // later calls would still reach the stream if a listener were left behind.
        TraceWriter writer(engine, out);
        engine.Log().Info("while writing");
    }
    engine.Log().Info("after");
    engine.Settings().SetInt("k", 1);
    engine.Tracing().Event("Late");
    EXPECT_EQ(Lines(out.str()).size(), 1u);
    EXPECT_FALSE(engine.Tracing().Enabled());
}

}  // namespace
}  // namespace blush
