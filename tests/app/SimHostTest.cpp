#include "app/host/SimHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "tests/app/SimTestSupport.h"

namespace blush {
namespace {

using test::Probe;
using test::ProbeLog;
using test::RunScript;

constexpr Rect kPadRect{10.0f, 20.0f, 40.0f, 60.0f};  // centre (30, 50)

// A 100x200 screen with a probe on "Pad" (located at kPadRect), twins "/Left/Twin" and
// "/Right/Twin", and an inactive "Hidden".
SimSetup ProbeScene(ProbeLog& log, double pingDelay = 0.0, bool withLocator = true) {
    // The log is captured by reference, so it must outlive the run; the two plain values are
    // copied into the setup.
    return [&log, pingDelay, withLocator](Engine& engine, SimHost& host) {
        GameObject* pad = engine.CreateObject("Pad");
        pad->AddComponent<Probe>(log, pingDelay);
        for (const char* side : {"Left", "Right"}) {
            GameObject* parent = engine.CreateObject(side);
            // Both twins share a name but not a path, so a lookup by name is ambiguous while
            // "/Left/Twin" finds one object.
            engine.CreateObject("Twin")->transform().SetParent(&parent->transform());
        }
        engine.CreateObject("Hidden")->SetActive(false);
        engine.CreateObject("Offscreen");
        if (withLocator) {
            host.SetLocator([](GameObject& object) -> std::optional<Rect> {
                if (object.Name() == "Pad")
                    return kPadRect;
                // Having no rect is how the locator says that it cannot place an object, which the
                // failure cases for "/Left/Twin" and "Offscreen" rely on.
                return std::nullopt;
            });
        }
    };
}

// Scripts give positions as fractions of the screen, so on this one 0.25 0.75 becomes pixel
// 25,150.
const std::vector<std::string> kSmallScreen{"--size", "100x200"};

// A script and the complete log it must produce, focus changes included.
struct FrameCase {
    std::string script;
    ProbeLog expected;
};

// GoogleTest finds this overload by argument type and uses it to show a case as its quoted script,
// with line breaks escaped.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.script);
}

class SimHostFrames : public testing::TestWithParam<FrameCase> {};

// Frame counts follow from the 1/60 s step: `wait 0.05` takes 3 frames, `wait 0.001` still takes
// one and `wait 0` none. A press, a release or a focus change runs one frame of its own, so a tap
// takes two. Focus arrives with the first frame, so a script that runs no frame logs nothing at
// all, and a game that has already lost focus gets no second "F-" on quitting.
TEST_P(SimHostFrames, CommandsFeedInputAndRunFrames) {
    ProbeLog log;
    const auto run = RunScript(GetParam().script, kSmallScreen, ProbeScene(log));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(log, GetParam().expected);
}

// Every run ends with a quit, which delivers a focus loss when the game has focus ("F-").
INSTANTIATE_TEST_SUITE_P(
    Commands, SimHostFrames,
    testing::Values(
        FrameCase{"", {}}, FrameCase{"# nothing but a comment\n", {}}, FrameCase{"wait 0", {}},
        FrameCase{"frames 2", {"F+", "- 0,0", "- 0,0", "F-"}},
        FrameCase{"wait 0.001", {"F+", "- 0,0", "F-"}},
        FrameCase{"wait 0.05", {"F+", "- 0,0", "- 0,0", "- 0,0", "F-"}},
        FrameCase{"press 0.25 0.75", {"F+", "D 25,150", "F-"}},
        FrameCase{"press 0 0\nmove 1 1\nrelease", {"F+", "D 0,0", "H 100,200", "U 100,200", "F-"}},
        FrameCase{"tap 0.5 0.5", {"F+", "D 50,100", "U 50,100", "F-"}},
        FrameCase{"key space", {"F+", "- 0,0 +space", "- 0,0 -space", "F-"}},
        FrameCase{"frames 1\nfocus lost\nfocus gained",
                  {"F+", "- 0,0", "F-", "- 0,0", "F+", "- 0,0", "F-"}},
        FrameCase{"focus lost", {"F+", "F-", "- 0,0"}},
        FrameCase{"frames 1\nquit\nframes 5", {"F+", "- 0,0", "F-"}},
        FrameCase{"tap-object Pad", {"F+", "D 30,50", "U 30,50", "F-"}},
        FrameCase{"hold-object /Pad 0.05",
                  {"F+", "D 30,50", "H 30,50", "H 30,50", "H 30,50", "U 30,50", "F-"}}));

TEST(SimHost, UntilWaitsForAnEventThatComesLater) {
    ProbeLog log;
    const auto run =
        RunScript("press 0.5 0.5\nuntil Ping\nrelease\n", kSmallScreen, ProbeScene(log, 0.25));
    EXPECT_EQ(run.code, 0) << run.err;
    // Down in frame 1 at 1/60 s (steps are whole nanoseconds); the ping comes 0.25 s later, in
    // frame 16; `release` then runs one more frame.
    const auto events = test::LinesOfType(run.trace, "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0],
              "{\"frame\":16,\"time\":0.266666667,\"real\":0.266666667,\"type\":\"event\",\"name\":"
              "\"Ping\","
              "\"args\":[\"50,100\"]}");
    ASSERT_EQ(log.size(), 19u);  // F+, 17 frames, F-
    EXPECT_EQ(log[16], "H 50,100");
    EXPECT_EQ(log[17], "U 50,100");
}

// A script that must fail, with the message as it stands between the "blush sim: " prefix and the
// final line break.
struct FailureCase {
    std::string script;
    bool withLocator;
    std::string message;
    std::size_t frames;      // frames run before the run stopped
    double pingDelay = 0.0;  // seconds from a press to its ping
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.script);
}

class SimHostFailures : public testing::TestWithParam<FailureCase> {};

// Checks the whole error text and how far the run got. Frames are counted as the log entries that
// do not start with 'F', since focus changes are logged as "F+" and "F-" and input entries start
// with D, U, H or a dash.
TEST_P(SimHostFailures, StopWithExitCodeOneAndNameTheLine) {
    ProbeLog log;
    const auto run = RunScript(GetParam().script, kSmallScreen,
                               ProbeScene(log, GetParam().pingDelay, GetParam().withLocator));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "blush sim: " + GetParam().message + "\n");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& entry) { return entry[0] != 'F'; }),
              static_cast<std::ptrdiff_t>(GetParam().frames));
}

// An object that cannot be found or placed stops the run before its command runs a frame, so only
// earlier commands count. A press takes 1 frame and a 0.5 s wait 30 more, which gives 31. Without
// a time of its own `until` gives up after 10 s, or 600 frames.
INSTANTIATE_TEST_SUITE_P(
    Errors, SimHostFailures,
    testing::Values(
        FailureCase{"frames 1\ntap-object Twin", true,
                    "line 2: 2 active objects are named \"Twin\" (\"/Left/Twin\", "
                    "\"/Right/Twin\"); give its path",
                    1},
        FailureCase{"tap-object Nobody", true, "line 1: no active object is named \"Nobody\"", 0},
        FailureCase{"tap-object Hidden", true, "line 1: no active object is named \"Hidden\"", 0},
        FailureCase{"drag-object /Left/Nope 1", true, "line 1: no active object at \"/Left/Nope\"",
                    0},
        FailureCase{"hold-object /Left/Twin 1", true,
                    "line 1: cannot tell where \"/Left/Twin\" is on screen", 0},
        FailureCase{"tap-object Offscreen", true,
                    "line 1: cannot tell where \"Offscreen\" is on screen", 0},
        FailureCase{"tap-object Pad", false, "line 1: cannot tell where \"Pad\" is on screen", 0},
        // The ping of the press comes before `until` starts, so it does not count.
        FailureCase{"press 0.5 0.5\nuntil Ping 0.5", true,
                    "line 2: Ping did not happen within 0.5 s", 31},
        // Other events do not end the wait.
        FailureCase{"press 0.5 0.5\nuntil Pong 0.5", true,
                    "line 2: Pong did not happen within 0.5 s", 31, 0.25},
        FailureCase{"\nuntil Ping", true, "line 2: Ping did not happen within 10 s", 600}));

TEST(SimHost, ParseErrorsRunNothing) {
    ProbeLog log;
    const auto run = RunScript("frames 1\nwait x\n", kSmallScreen, ProbeScene(log));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("line 2: wait needs a number of seconds, got \"x\""), std::string::npos)
        << run.err;
    EXPECT_TRUE(log.empty());
    // ReadLines gives no lines for a file that is absent or empty, so this holds in both cases.
    EXPECT_TRUE(run.trace.empty());
}

// A script, its exit code under a limit of one second and the number of idle frames it runs.
struct LimitCase {
    std::string script;
    int code;
    std::size_t frames;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.script);
}

class SimHostTimeLimit : public testing::TestWithParam<LimitCase> {};

// The limit is noticed after the frame that passes it: frame 61 ends at about 1.017 s, so that
// frame still runs and the script then fails, however much longer it would have waited.
TEST_P(SimHostTimeLimit, StopsOnceGameTimePassesMaxSeconds) {
    ProbeLog log;
    const auto run = RunScript(GetParam().script, {"--max-seconds", "1"}, ProbeScene(log));
    EXPECT_EQ(run.code, GetParam().code) << run.err;
    const std::string message =
        GetParam().code == 0 ? "" : "blush sim: script did not finish within 1 seconds\n";
    EXPECT_EQ(run.err, message);
    // Comparing whole entries leaves the focus changes out. The scripts send no pointer input, so
    // each frame logs exactly this text.
    EXPECT_EQ(std::count(log.begin(), log.end(), "- 0,0"),
              static_cast<std::ptrdiff_t>(GetParam().frames));
}

// 60 steps of 1/60 s end on the limit (within the rounding of whole-nanosecond steps).
INSTANTIATE_TEST_SUITE_P(Limits, SimHostTimeLimit,
                         testing::Values(LimitCase{"frames 60", 0, 60}, LimitCase{"wait 1", 0, 60},
                                         LimitCase{"frames 61", 1, 61}, LimitCase{"wait 5", 1, 61},
                                         LimitCase{"until Never", 1, 61}));

// The pad is 40x60 at (10, 20), so its middle 80% is 32x48, inset by 4 at the sides and by 6 at
// top and bottom. Half a second of sweep is 30 frames, between one frame for the press and one for
// the release.
TEST(SimHost, DragSweepsRowsAcrossTheCentreOfTheObject) {
    ProbeLog log;
    const auto run = RunScript("drag-object Pad 0.5", kSmallScreen, ProbeScene(log));
    ASSERT_EQ(run.code, 0) << run.err;
    // F+, press, 30 frames of sweep, release, F-.
    ASSERT_EQ(log.size(), 34u);
    EXPECT_EQ(log[1], "D 14,74");   // top left of the centred 80%: x 14..46, y 26..74
    // Rows alternate in direction starting from the left, so odd rows run to the right and the
    // 13th ends at x 46.
    EXPECT_EQ(log[31], "H 46,26");  // the sweep ends at the bottom row's far end (13 rows)
    EXPECT_EQ(log[32], "U 46,26");
    std::set<float> rows;
    // Skips the focus entries at both ends, leaving the 32 frames with the pointer down, held or
    // released.
    for (std::size_t i = 1; i <= 32; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        char state = 0;
        // All three values must parse before they are used; a shorter match would leave the zeros
        // set above.
        ASSERT_EQ(std::sscanf(log[i].c_str(), "%c %f,%f", &state, &x, &y), 3) << log[i];
        EXPECT_EQ(state, i == 1 ? 'D' : i == 32 ? 'U' : 'H') << i;
        // The small margin allows for float rounding in the sweep and for the shortened decimals
        // of the log text.
        EXPECT_TRUE(x >= 14.0f - 1e-3f && x <= 46.0f + 1e-3f && y >= 26.0f - 1e-3f &&
                    y <= 74.0f + 1e-3f)
            << log[i];
        // Rounding to whole pixels lets samples from one row count once in the set despite float
        // noise.
        rows.insert(std::round(y));
    }
    EXPECT_GE(rows.size(), 8u);
}

// A rect, the largest distance allowed between rows and the corner points the sweep must visit in
// order.
struct SweepCase {
    Rect rect;
    float spacing;
    std::vector<Vector2> path;
};

// Names a case in the test list by its rect and row spacing.
void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << "rect " << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " spacing "
         << c.spacing;
}

class SimHostSweep : public testing::TestWithParam<SweepCase> {};

// Each row adds two points, its start and its end. For the 100x50 rect the inside spans x 10 to 90
// and y 5 to 45; a height of 40 at a spacing of 10 makes 4 gaps, so 5 rows and 10 points, from the
// top row down.
TEST_P(SimHostSweep, CoversTheCentredEightyPercentInRows) {
    const auto path = SimHost::SweepPath(GetParam().rect, GetParam().spacing);
    // The sizes must agree before the loop indexes both paths.
    ASSERT_EQ(path.size(), GetParam().path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, GetParam().path[i].x, 1e-4f) << i;
        EXPECT_NEAR(path[i].y, GetParam().path[i].y, 1e-4f) << i;
    }
    // The ends are compared exactly, unlike the points above: fractions 0 and 1 must give the end
    // points themselves, not interpolated values that come close.
    EXPECT_EQ(SimHost::PointAlong(path, 0.0), path.front());
    EXPECT_EQ(SimHost::PointAlong(path, 1.0), path.back());
}

// The 10x5 rect has an inside only 4 high, less than one spacing, so it gets 2 rows at y 4.5 and
// 0.5. With no height the two would coincide, and a single row is expected instead.
INSTANTIATE_TEST_SUITE_P(Rects, SimHostSweep,
                         testing::Values(
                             // 80x40 inside, rows at most 10 apart: 5 rows, alternating direction.
                             SweepCase{{0, 0, 100, 50},
                                       10,
                                       {{10, 45},
                                        {90, 45},
                                        {90, 35},
                                        {10, 35},
                                        {10, 25},
                                        {90, 25},
                                        {90, 15},
                                        {10, 15},
                                        {10, 5},
                                        {90, 5}}},
                             // A rect given from its maximum corner sweeps the same area.
                             SweepCase{{100, 50, -100, -50},
                                       10,
                                       {{10, 45},
                                        {90, 45},
                                        {90, 35},
                                        {10, 35},
                                        {10, 25},
                                        {90, 25},
                                        {90, 15},
                                        {10, 15},
                                        {10, 5},
                                        {90, 5}}},
                             // Shorter than one spacing: its top and bottom rows.
                             SweepCase{
                                 {0, 0, 10, 5}, 10, {{1, 4.5f}, {9, 4.5f}, {9, 0.5f}, {1, 0.5f}}},
                             // No height: one row through the centre.
                             SweepCase{{0, 10, 50, 0}, 10, {{5, 10}, {45, 10}}}));

// The fraction is of the path's length, not of its number of points. The legs measure 10 and 30,
// so 0.125 of 40 is 5 along the first leg, 0.25 is the corner, and 0.625 is 25, which lies 15 up
// the second leg.
TEST(SimHost, PointAlongFollowsThePathByLength) {
    const std::vector<Vector2> path{{0, 0}, {10, 0}, {10, 30}};
    EXPECT_EQ(SimHost::PointAlong(path, 0.125), (Vector2{5, 0}));
    EXPECT_EQ(SimHost::PointAlong(path, 0.25), (Vector2{10, 0}));
    EXPECT_EQ(SimHost::PointAlong(path, 0.625), (Vector2{10, 15}));
    // A path of zero length has no distance to divide by, and must still give its point.
    EXPECT_EQ(SimHost::PointAlong({{3, 4}, {3, 4}}, 0.5), (Vector2{3, 4}));
}

// Pings with a draw of the engine's generator, logs its data folder and stores a setting.
class Noisy : public Component {
public:
    void Start() override {
        Engine& engine = Engine::Current();
        engine.Log().Info("data in " + engine.App().PersistentDataPath().string());
        // A setting not stored yet reads as 0, so a run on an empty store writes 1 and the next
        // run on the same store writes 2.
        engine.Settings().SetInt("runs", engine.Settings().GetInt("runs") + 1);
    }
    void Update() override {
        Engine& engine = Engine::Current();
        if (engine.InputState().GetMouseButtonDown(0)) {
            // The number comes from the engine's own generator, so it depends on the seed and on
            // the draws made before it.
            engine.Tracing().Event("Ping", {std::to_string(engine.Rng().Range(0, 1'000'000))});
        }
    }
};

SimSetup NoisyScene() {
    return [](Engine& engine, SimHost&) { engine.CreateObject("Noisy")->AddComponent<Noisy>(); };
}

// Compares complete traces, so any value that varied between runs, such as a wall-clock time or a
// folder name, would fail the test. A run with another seed shows that the seed does reach the
// events.
TEST(SimHost, RunsWithTheSameScriptAndSeedWriteIdenticalTraces) {
    const std::string script = "tap 0.5 0.5\nwait 0.5\ntap 0.1 0.9\nfocus lost\nfocus gained\n";
    const auto first = RunScript(script, {"--seed", "7"}, NoisyScene());
    const auto second = RunScript(script, {"--seed", "7"}, NoisyScene());
    const auto otherSeed = RunScript(script, {"--seed", "8"}, NoisyScene());
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.trace, second.trace);
    // One ping for each of the two taps; the focus changes add none.
    EXPECT_EQ(test::LinesOfType(first.trace, "event").size(), 2u);
    EXPECT_NE(test::LinesOfType(first.trace, "event"), test::LinesOfType(otherSeed.trace, "event"));
    const auto logs = test::LinesOfType(first.trace, "log");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
        // The component logs the real path, but the trace must carry the placeholder `<data>` in
        // its place, or traces from runs in different folders could not be equal.
        return line.find("\"text\":\"data in <data>\"") != std::string::npos;
    }));
    // A value of 1 shows that the run began without stored settings, and frame 1 that Start ran
    // within the first frame.
    EXPECT_EQ(test::LinesOfType(first.trace, "pref"),
              std::vector<std::string>{"{\"frame\":1,\"time\":0.016666667,\"real\":0.016666667,"
                                       "\"type\":\"pref\",\"key\":\"runs\",\"value\":\"1\"}"});
}

TEST(SimHost, KeepsStoredSettingsInTheDataFolderItIsGiven) {
    // Declared outside both runs so that the folder, and the settings in it, outlast the first
    // one.
    test::TempFolder data;
    const std::vector<std::string> options{"--data", data.Path().string()};
    ASSERT_EQ(RunScript("frames 1", options, NoisyScene()).code, 0);
    const auto second = RunScript("frames 1", options, NoisyScene());
    ASSERT_EQ(second.code, 0) << second.err;
    const auto prefs = test::LinesOfType(second.trace, "pref");
    ASSERT_EQ(prefs.size(), 1u);
    // The second run can only reach 2 by reading the 1 that the first run stored.
    EXPECT_NE(prefs[0].find("\"key\":\"runs\",\"value\":\"2\""), std::string::npos) << prefs[0];
}

}  // namespace
}  // namespace blush
