/*
 * Tests EventManager, the per-scene hub through which game code raises and handles events. The
 * fixture puts one hub in a fresh engine; the tests add handlers to its events, raise them through
 * the Invoke methods, and compare what ran with what was logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/EventManager.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Hub : public ::testing::Test {
protected:
    Hub() { hub = GameObject::Create("EventManager")->AddComponent<EventManager>(); }

    Engine engine{test::QuietOptions()};
    EventManager* hub = nullptr;
};

TEST_F(Hub, EveryCallbackEventStartsWithOneDoNothingHandler) {
    EXPECT_EQ(hub->StartMakeUp.Count(), 1);
    EXPECT_EQ(hub->ChangeCharPosition.Count(), 1);
    EXPECT_EQ(hub->BreakPot.Count(), 1);
    // PassEnd counts runtime listeners and starts with none, unlike the callback events above.
    // Raising it with a null payload must still log nothing.
    EXPECT_EQ(hub->PassEnd.RuntimeListenerCount(), 0);
    test::LogCapture capture(engine);
    hub->InvokeEndGoalAnimation();
    hub->InvokePassEnd(nullptr);
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(Hub, HandlersRunInSubscriptionOrderAndTwiceWhenAddedTwice) {
    std::vector<std::string> calls;
    auto first = [&] { calls.push_back("first"); };
    hub->StartMakeUp.Add(first);
    hub->StartMakeUp.Add([&] { calls.push_back("second"); });
    hub->StartMakeUp.Add(first);
    hub->InvokeStartMakeUp();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(Hub, PayloadsReachTheHandlersAndAThrowingHandlerDoesNotStopTheOthers) {
    std::vector<int> regions;
    // The throwing handler is added first, so the second one runs only if the exception is caught
    // per handler. It then shows up as an Exception line in the log.
    hub->ChangeCharPosition.Add([](CharPosition) { throw std::runtime_error("broken handler"); });
    hub->ChangeCharPosition.Add([&](CharPosition position) { regions.push_back(static_cast<int>(position)); });
    test::LogCapture capture(engine);
    hub->InvokeChangeCharPosition(static_cast<CharPosition>(3));
    EXPECT_EQ(regions, std::vector<int>{3});
    EXPECT_TRUE(capture.Contains(LogType::Exception, "broken handler"));
}

TEST_F(Hub, RemovedHandlersNoLongerRun) {
    int count = 0;
    // Add returns an id because lambdas cannot be compared; Remove needs that id to find the
    // handler.
    const auto id = hub->FailGame.Add([&] { ++count; });
    hub->InvokeFailGame();
    hub->FailGame.Remove(id);
    hub->InvokeFailGame();
    EXPECT_EQ(count, 1);
}

TEST_F(Hub, ANewScenesHubStartsWithOnlyItsDoNothingHandlers) {
    Scene& level = engine.CreateScene("Level");
    GameObject::Create("EventManager", &level)->AddComponent<EventManager>();
    int calls = 0;
    // Two hubs exist at this point. Whichever one Instance() returns gets the handler, and both
    // are removed before the next scene's hub is made, so the handler must be gone either way.
    EventManager::Instance()->EndScan.Add([&] { ++calls; });
    engine.Destroy(hub->GetGameObject());
    engine.UnloadScene(level);
    Scene& next = engine.CreateScene("Next");
    GameObject::Create("EventManager", &next)->AddComponent<EventManager>();
    engine.Step();
    // The count of 1 is the new hub's own do-nothing handler.
    EXPECT_EQ(EventManager::Instance()->EndScan.Count(), 1);
    EventManager::Instance()->InvokeEndScan();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace blush
