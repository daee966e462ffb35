/*
 * Checks the logging helpers, the delayed action routine and the pause request. The logging tests
 * run tables of calls, catch what reaches the engine's log and compare level, text and attached
 * object. The action tests start Helper::InvokeAction on a Host and step the engine, counting
 * frames to see when the action runs and when the routine ends. The fixture supplies an engine
 * with a fixed step of 0.125 s and one object, "Cube", which serves as log context and as owner of
 * the routines.
 */
#include "framework/util/Helper.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Application.h"
#include "engine/tween/LoopType.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Host final : public Component {};

class HelperTest : public ::testing::Test {
protected:
    EngineOptions Options() {
        EngineOptions options = test::QuietOptions();
        options.step = 0.125;
        return options;
    }

    // Options runs while the fixture is still being built, which works because it reads no member.
    // The engine comes before the cube, as creating an object needs a current engine.
    Engine engine{Options()};
    GameObject* cube = GameObject::Create("Cube");
};

TEST_F(HelperTest, LogLinesJoinValuesAsTheirLevelSaysAndPlaceTheContext) {
    struct Case {
        std::string call;
        // Each call is wrapped in a lambda because the form of the line depends on the number and
        // static types of the arguments, which a plain table of values would lose.
        std::function<void(GameObject*)> log;
        LogType type;
        std::string text;
        std::string context;  // the attached context's name
    };
    // Info lines join values with a space and write a trailing object as one more value, so Log(3,
    // ctx) gives "3 Cube (GameObject)" with no context. Warnings and errors join with ", " and
    // take a trailing object out as the context, leaving just "3". An object alone is the context
    // at all three levels, and the text is then "-".
    const std::vector<Case> cases = {
        {"Log()", [](GameObject*) { Helper::Log(); }, LogType::Info, "-", ""},
        {"Log(ctx)", [](GameObject* c) { Helper::Log(c); }, LogType::Info, "-", "Cube"},
        {"LogWarning()", [](GameObject*) { Helper::LogWarning(); }, LogType::Warning, "-", ""},
        {"LogWarning(ctx)", [](GameObject* c) { Helper::LogWarning(c); }, LogType::Warning, "-", "Cube"},
        {"LogError()", [](GameObject*) { Helper::LogError(); }, LogType::Error, "-", ""},
        {"LogError(ctx)", [](GameObject* c) { Helper::LogError(*c); }, LogType::Error, "-", "Cube"},
        {"Log(3)", [](GameObject*) { Helper::Log(3); }, LogType::Info, "3", ""},
        {"Log(3, ctx)", [](GameObject* c) { Helper::Log(3, c); }, LogType::Info, "3 Cube (GameObject)", ""},
        {"Log(3, 4)", [](GameObject*) { Helper::Log(3, 4); }, LogType::Info, "3 4", ""},
        {"Log(1, 2, 3)", [](GameObject*) { Helper::Log(1, 2, 3); }, LogType::Info, "1 2 3", ""},
        {"Log(1, 2, 3, 4)", [](GameObject*) { Helper::Log(1, 2, 3, 4); }, LogType::Info, "1 2 3 4", ""},
        {"Log(1, 2, ctx)", [](GameObject* c) { Helper::Log(1, 2, Ref<GameObject>(c)); }, LogType::Info,
         "1 2 Cube (GameObject)", ""},
        {"Log(1, 2, 3, 4, ctx)", [](GameObject* c) { Helper::Log(1, 2, 3, 4, &c->transform()); }, LogType::Info,
         "1 2 3 4 Cube (Transform)", ""},
        {"LogWarning(3)", [](GameObject*) { Helper::LogWarning(3); }, LogType::Warning, "3", ""},
        {"LogWarning(3, ctx)", [](GameObject* c) { Helper::LogWarning(3, c); }, LogType::Warning, "3", "Cube"},
        {"LogWarning(3, 4)", [](GameObject*) { Helper::LogWarning(3, 4); }, LogType::Warning, "3, 4", ""},
        {"LogWarning(1, 2, 3, 4)", [](GameObject*) { Helper::LogWarning(1, 2, 3, 4); }, LogType::Warning,
         "1, 2, 3, 4", ""},
        {"LogWarning(1, 2, ctx)", [](GameObject* c) { Helper::LogWarning(1, 2, c); }, LogType::Warning, "1, 2",
         "Cube"},
        {"LogError(3)", [](GameObject*) { Helper::LogError(3); }, LogType::Error, "3", ""},
        {"LogError(3, ctx)", [](GameObject* c) { Helper::LogError(3, c); }, LogType::Error, "3", "Cube"},
        {"LogError(1, 2, 3)", [](GameObject*) { Helper::LogError(1, 2, 3); }, LogType::Error, "1, 2, 3", ""},
        {"LogError(1, 2, 3, 4, ctx)", [](GameObject* c) { Helper::LogError(1, 2, 3, 4, c); }, LogType::Error,
         "1, 2, 3, 4", "Cube"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // A new capture per case, so that the count of one line covers this call alone.
        test::LogCapture logs(engine);
        c.log(cube);
        // Stops the test here when nothing was logged, since lines[0] below would not exist.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].type, c.type);
        EXPECT_EQ(logs.lines[0].text, c.text);
        EXPECT_EQ(logs.lines[0].context, c.context);
    }
}

TEST_F(HelperTest, ValuesTakeTheEnginesTextForms) {
    struct Case {
        std::string name;
        std::function<void()> log;
        std::string text;
    };
    const std::string hello = "hello";
    // Floats take their short form, 0.1 and not the longer exact value, and negative zero keeps
    // its sign. An enum value without a name is written as its number. An absent value is empty
    // text but keeps its separator: two of them before 1 give two spaces and then 1. An object
    // that isn't last is a value even in a warning.
    const std::vector<Case> cases = {
        {"texts", [&] { Helper::Log(hello, "world", std::string_view("!")); }, "hello world !"},
        {"floats", [] { Helper::Log(0.5f, 0.1f, 2.0f, -0.0f); }, "0.5 0.1 2 -0"},
        {"doubles and longs", [] { Helper::Log(1.0 / 3.0, 1e20, 12345678901LL); },
         "0.3333333333333333 1E+20 12345678901"},
        {"bools and chars", [] { Helper::Log(true, false, 'x'); }, "True False x"},
        {"vectors and colours", [] { Helper::Log(Vector3{1.0f, 2.5f, -3.0f}, Color{1.0f, 0.5f, 0.0f, 1.0f}); },
         "(1.00, 2.50, -3.00) RGBA(1.000, 0.500, 0.000, 1.000)"},
        {"named enums", [] { Helper::Log(LoopType::Yoyo, static_cast<LoopType>(7)); }, "Yoyo 7"},
        {"absent values", [] { Helper::Log(std::optional<int>(), static_cast<const char*>(nullptr), 1); }, "  1"},
        {"present optional", [] { Helper::Log(std::optional<float>(1.5f)); }, "1.5"},
        {"an object as a value", [this] { Helper::LogWarning(cube, 2); }, "Cube (GameObject), 2"},
        {"a destroyed object as a value", [this] { Helper::Log(Ref<GameObject>(), 2); }, " 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture logs(engine);
        c.log();
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].text, c.text);
    }
}

TEST_F(HelperTest, InvokeActionWithoutDelayCallsAtOnceAndEndsOneFrameLater) {
    int calls = 0;
    Host* host = cube->AddComponent<Host>();
    const RoutineHandle handle = host->StartCoroutine(Helper::InvokeAction([&] { ++calls; }));
    // The action has already run inside StartCoroutine, before any step. The routine then stays
    // alive for one more frame.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handle.IsRunning());
    engine.Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTest, InvokeActionWaitsItsDelayInGameTime) {
    // At half speed a frame adds 0.0625 s of game time, so the 0.25 s delay takes 4 frames and not
    // 2.
    engine.Clock().SetTimeScale(0.5f);
    std::vector<std::int64_t> calledIn;
    Host* host = cube->AddComponent<Host>();
    const RoutineHandle handle =
        host->StartCoroutine(Helper::InvokeAction([&] { calledIn.push_back(engine.Clock().FrameCount()); }, 0.25f));
    // Three frames make 0.1875 s, still short of the delay.
    engine.RunFrames(3);
    EXPECT_TRUE(calledIn.empty());
    engine.Step();  // 0.25 s of game time
    EXPECT_EQ(calledIn, std::vector<std::int64_t>{4});
    // As without a delay, the routine outlives its action by one frame.
    EXPECT_TRUE(handle.IsRunning());
    engine.Step();
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(HelperTest, PauseAsksTheHostForABreak) {
    EXPECT_FALSE(engine.App().TakePauseRequest());
    Helper::Pause();
    EXPECT_TRUE(engine.App().TakePauseRequest());
    // Taking the request clears it, so one Pause is reported once.
    EXPECT_FALSE(engine.App().TakePauseRequest());
}

}  // namespace
}  // namespace blush
