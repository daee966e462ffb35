/*
 * Pins down what happens within one engine step and what belongs to one engine. Recorder hooks,
 * phase handlers, a message handler and a coroutine append to one shared log, so a single
 * comparison fixes their order against each other. Posted messages wait in a queue until the next
 * step begins, while SendMessage calls the handlers before it returns. The last two tests build
 * engines of their own to check per-engine statics and which engine is current.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::HookLog;
using test::Recorder;

class Frame : public ::testing::Test {
protected:
    HookLog log;  // before the engine: its teardown still records hooks
    Engine engine{test::QuietOptions()};
};

// Never ends by itself and holds the log by reference, so the log has to outlive it. Each round
// waits once for the next frame and once for the end of that same frame.
Routine EveryStep(HookLog& log) {
    for (;;) {
        co_await NextFrame{};
        log.push_back("routine");
        co_await WaitForEndOfFrame{};
        log.push_back("endOfFrame");
    }
}

TEST_F(Frame, StepsRunInTheDocumentedOrder) {
    auto* recorder = GameObject::Create("A")->AddComponent<Recorder>(log, "a");
    recorder->OnMessage("Ping", [&](const MessageArg& arg) { log.push_back("message " + std::get<std::string>(arg)); });
    // Holding the subscriptions keeps the handlers registered; clearing this vector further down
    // removes them.
    std::vector<Subscription> phases;
    const std::pair<FramePhase, const char*> names[] = {
        {FramePhase::Input, "input"},   {FramePhase::Scenes, "scenes"}, {FramePhase::Physics, "physics"},
        {FramePhase::Tweens, "tweens"}, {FramePhase::Cameras, "cameras"}, {FramePhase::Layout, "layout"},
        {FramePhase::Render, "render"}, {FramePhase::EndOfFrame, "end"}};
    for (const auto& [phase, name] : names) {
        // The init capture copies the pointer, so the handler does not depend on the loop's
        // binding.
        phases.push_back(engine.AddPhaseHandler(phase, [this, name = name] { log.push_back(name); }));
    }
    // This step takes the one-time hooks, focus and Start, out of the way. The routine starts
    // after it and runs silently to its first wait, so the compared step holds recurring work plus
    // the posted message.
    engine.Step();
    recorder->StartCoroutine(EveryStep(log));
    log.clear();
    engine.Messages().Post(PostedMessage{"A", "Ping", std::string("x")});
    engine.Step();
    EXPECT_EQ(log, (HookLog{"message x", "input", "scenes", "physics", "a.Update", "routine", "tweens",
                            "a.LateUpdate", "cameras", "a.OnGUI", "layout", "render", "endOfFrame", "end"}));
    phases.clear();
    log.clear();
    engine.Step();
    // Without the handlers and a new message, the component hooks and the routine keep their
    // relative order.
    EXPECT_EQ(log, (HookLog{"a.Update", "routine", "a.LateUpdate", "a.OnGUI", "endOfFrame"}));
}

TEST_F(Frame, ClocksAdvanceByStepCappedAndScaled) {
    const Time& time = engine.Clock();
    engine.Step();
    EXPECT_EQ(time.FrameCount(), 1);
    // The expected value goes through the same conversion to nanoseconds as the clock, because
    // 1/60 s is not a whole number of them.
    EXPECT_DOUBLE_EQ(time.GameTime(), Time::ToNanos(1.0 / 60.0) / 1e9);
    engine.Clock().SetTimeScale(0.5f);
    engine.Step();
    EXPECT_NEAR(time.DeltaTime(), 1.0f / 120.0f, 1e-7f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 1.0f / 60.0f, 1e-7f);

    Time manual;
    // Of the 2 s, game time takes a third of a second and unscaled time takes all.
    manual.Advance(Time::ToNanos(2.0));  // a long stall: only the game delta is capped
    EXPECT_NEAR(manual.DeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(manual.UnscaledDeltaTime(), 2.0f, 1e-6f);
    // A negative scale is clamped to zero, so game time can stop but not run backwards.
    manual.SetTimeScale(-3.0f);
    EXPECT_EQ(manual.TimeScale(), 0.0f);
}

TEST_F(Frame, MessagesFromAnotherThreadArriveInNextFramesFirstStep) {
    auto* recorder = GameObject::Create("Receiver")->AddComponent<Recorder>(log, "r");
    std::vector<std::string> texts;
    recorder->OnMessage("Callback", [&](const MessageArg& arg) {
        texts.push_back(std::get<std::string>(arg) + "@" + std::to_string(engine.Clock().FrameCount()));
    });
    test::LogCapture capture(engine);
    engine.Step();
    std::thread worker([&] {
        engine.Messages().Post(PostedMessage{"Receiver", "Callback", std::string("done")});
        engine.Messages().Post(PostedMessage{"Nobody", "Callback", std::nullopt});
        engine.Log().Info("from worker");
    });
    // After the join both messages and the log line are known to be queued, so the checks below
    // show that they wait for the step and not for the worker.
    worker.join();
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(capture.Contains(LogType::Info, "from worker"));
    log.clear();
    engine.Step();
    // Delivered before the clocks advance, so the frame count is still the previous frame's.
    EXPECT_EQ(texts, (std::vector<std::string>{"done@1"}));
    EXPECT_EQ(log.front(), "r.Update");
    // A missing target is reported on delivery, not when the message is posted.
    EXPECT_TRUE(capture.Contains(LogType::Warning, "found no object named \"Nobody\""));
    EXPECT_TRUE(capture.Contains(LogType::Info, "from worker"));
}

TEST_F(Frame, SendMessageReachesHandlersAndReportsMissingReceiver) {
    GameObject* object = GameObject::Create("A");
    int downs = 0;
    object->AddComponent<Recorder>(log, "a")->OnMessage("MouseDown", [&](const MessageArg&) { ++downs; });
    // Both components on the object get the message, so one send counts two.
    object->AddComponent<Recorder>(log, "b")->OnMessage("MouseDown", [&](const MessageArg&) { ++downs; });
    test::LogCapture capture(engine);
    EXPECT_TRUE(object->SendMessage("MouseDown"));
    EXPECT_EQ(downs, 2);
    // The result is false with either option; the option decides whether an error is logged.
    EXPECT_FALSE(object->SendMessage("MouseUp", {}, SendMessageOptions::DontRequireReceiver));
    EXPECT_EQ(capture.Count(LogType::Error), 0);
    EXPECT_FALSE(object->SendMessage("MouseUp"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "SendMessage MouseUp has no receiver"));
}

struct RunStatics {
    int counter = 0;
};

// The inner scope destroys the first engine before the second is built, so a counter surviving in
// a true global would show up as 5 instead of 0.
TEST(EngineStatics, StartAfreshWithEveryEngine) {
    {
        Engine first(test::QuietOptions());
        first.Statics<RunStatics>().counter = 5;
        EXPECT_EQ(Engine::Current().Statics<RunStatics>().counter, 5);
    }
    Engine second(test::QuietOptions());
    EXPECT_EQ(second.Statics<RunStatics>().counter, 0);
}

TEST(EngineCurrent, NestedEngineRestoresThePreviousOne) {
    Engine outer(test::QuietOptions());
    {
        Engine inner(test::QuietOptions());
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    EXPECT_EQ(&Engine::Current(), &outer);
}

}  // namespace
}  // namespace blush
