#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/flow/EventManager.h"
#include "game/makeup/hints/Order.h"
#include "game/makeup/hints/TaskManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

const Color kHighlight{1.0f, 0.76f, 0.542f, 1.0f};
const Color kDone{0.5f, 0.5f, 0.5f, 1.0f};

// A task list of three entries ("Task0" to "Task2", each a Text with a tick child carrying an
// Order and a renderer), built inactive and then switched on, as a scene load creates it.
class TaskList : public ::testing::Test {
protected:
    explicit TaskList(std::vector<int> orders = {0, 1, 2}) {
        hub = GameObject::Create("EventManager")->AddComponent<EventManager>();
        root = GameObject::Create("TaskList");
        root->SetActive(false);
        for (std::size_t i = 0; i < orders.size(); ++i) {
            GameObject* entry = GameObject::Create("Task" + std::to_string(i));
            entry->transform().SetParent(&root->transform(), false);
            entry->AddComponent<Text>()->text = "Region " + std::to_string(i);
            GameObject* tick = GameObject::Create("Tick");
            tick->transform().SetParent(&entry->transform(), false);
            tick->AddComponent<MeshRenderer>();
            tick->AddComponent<Order>()->SetOrderNumber(orders[i]);
            entries.push_back(entry);
            ticks.push_back(tick);
        }
        // A renderer on an inactive object is switched too.
        hiddenDecor = GameObject::Create("Decor");
        hiddenDecor->transform().SetParent(&root->transform(), false);
        hiddenDecor->SetActive(false);
        hiddenDecor->AddComponent<MeshRenderer>();
        tasks = root->AddComponent<TaskManager>();
        root->SetActive(true);
    }

    Color TextColor(int entry) const { return entries[static_cast<std::size_t>(entry)]->GetComponent<Text>()->color; }
    float Scale(int entry) const { return entries[static_cast<std::size_t>(entry)]->transform().LocalScale().x; }
    bool TickShown(int entry) const { return ticks[static_cast<std::size_t>(entry)]->ActiveSelf(); }
    std::vector<bool> RenderersOn() const {
        std::vector<bool> on;
        for (Renderer* renderer : root->GetComponentsInChildren<Renderer>(true)) on.push_back(renderer->Enabled());
        return on;
    }
    // The smallest and largest scale of an entry over `frames` frames.
    std::pair<float, float> ScaleRange(int entry, int frames) {
        float low = Scale(entry);
        float high = low;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            low = std::min(low, Scale(entry));
            high = std::max(high, Scale(entry));
        }
        return {low, high};
    }
    int Errors() const { return log.Count(LogType::Error) + log.Count(LogType::Exception); }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    EventManager* hub = nullptr;
    GameObject* root = nullptr;
    GameObject* hiddenDecor = nullptr;
    TaskManager* tasks = nullptr;
    std::vector<GameObject*> entries;
    std::vector<GameObject*> ticks;
};

TEST_F(TaskList, TicksRegisterAndHideAndTheListStaysUnrenderedUntilTheMakeUpStarts) {
    EXPECT_EQ(RenderersOn(), (std::vector<bool>{false, false, false, false}));
    ASSERT_EQ(tasks->Tasks().size(), 5u);
    engine.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(tasks->Tasks()[static_cast<std::size_t>(i)] == ticks[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(TickShown(i));
    }
    EXPECT_FALSE(tasks->Tasks()[3]);
    EXPECT_FALSE(tasks->Tasks()[4]);
    EXPECT_EQ(tasks->cur, 0);

    const Color plain = TextColor(1);
    hub->InvokeStartMakeUp();
    EXPECT_EQ(RenderersOn(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(TextColor(0), kHighlight);
    EXPECT_EQ(TextColor(1), plain);
    EXPECT_EQ(TextColor(2), plain);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TaskList, ThreeScansTickTheEntriesInOrderAndHighlightEachNextOne) {
    engine.Step();
    hub->InvokeStartMakeUp();
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        EXPECT_EQ(TextColor(entry), kHighlight);
        // The highlighted entry pulses up to 0.1 larger and back every 0.6 s.
        const auto [low, high] = ScaleRange(entry, 36);
        EXPECT_NEAR(low, 1.0f, 0.01f);
        EXPECT_NEAR(high, 1.1f, 0.01f);
        EXPECT_FALSE(TickShown(entry));

        hub->InvokeStartScan();
        EXPECT_TRUE(TickShown(entry));
        EXPECT_EQ(TextColor(entry), kDone);
        ExpectNear(entries[static_cast<std::size_t>(entry)]->transform().LocalScale(), Vector3::One, 0.0f);
        EXPECT_EQ(tasks->cur, entry + 1);
        // The finished entry's pulse is over.
        const auto [doneLow, doneHigh] = ScaleRange(entry, 20);
        EXPECT_EQ(doneLow, 1.0f);
        EXPECT_EQ(doneHigh, 1.0f);
        for (int later = entry + 1; later < 3; ++later) EXPECT_FALSE(TickShown(later));
    }
    // After the third scan nothing is highlighted: entries 3 and 4 of the list are never used.
    EXPECT_EQ(tasks->cur, 3);
    for (int entry = 0; entry < 3; ++entry) {
        EXPECT_EQ(TextColor(entry), kDone);
        EXPECT_EQ(ScaleRange(entry, 1).second, 1.0f);
    }
    EXPECT_EQ(Errors(), 0);
}

class TaskListEnd : public TaskList, public ::testing::WithParamInterface<const char*> {};

TEST_P(TaskListEnd, TheLevelsEndHidesTheList) {
    engine.Step();
    hub->InvokeStartMakeUp();
    hub->InvokeStartScan();
    if (std::string(GetParam()) == "EndGameStart") {
        hub->InvokeEndGameStart();
    } else {
        hub->InvokeFailGame();
    }
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(entries[0]->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Events, TaskListEnd, ::testing::Values("EndGameStart", "FailGame"));

// A list whose second entry's Order names a slot the list does not have.
class TaskListWithBadOrder : public TaskList, public ::testing::WithParamInterface<int> {
protected:
    TaskListWithBadOrder() : TaskList({0, GetParam(), 2}) {}
};

TEST_P(TaskListWithBadOrder, TheTickIsIgnoredWithOneErrorAndTheRestOfTheListWorks) {
    engine.Step();
    EXPECT_FALSE(TickShown(1));  // hidden like every tick
    for (const Ref<GameObject>& slot : tasks->Tasks()) EXPECT_FALSE(slot == ticks[1]);
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "\"/TaskList/Task1/Tick\" is " + std::to_string(GetParam())));
    EXPECT_EQ(log.Count(LogType::Exception), 0);

    hub->InvokeStartMakeUp();
    EXPECT_EQ(TextColor(0), kHighlight);
    hub->InvokeStartScan();
    EXPECT_TRUE(TickShown(0));
    // Entry 1 has no tick in the list: its turn is reported once and skipped.
    hub->InvokeStartScan();
    hub->InvokeStartScan();
    EXPECT_EQ(tasks->cur, 3);
    EXPECT_FALSE(TickShown(1));
    EXPECT_TRUE(TickShown(2));
    EXPECT_EQ(TextColor(2), kDone);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "no task entry has Order 1"));
    EXPECT_EQ(log.Count(LogType::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, TaskListWithBadOrder, ::testing::Values(-1, 5, 7));

TEST_F(TaskList, ScansBeyondTheSlotsAreReportedOnceEachAndNeverCrash) {
    engine.Step();
    hub->InvokeStartMakeUp();
    for (int scan = 0; scan < 8; ++scan) hub->InvokeStartScan();
    EXPECT_EQ(tasks->cur, 8);
    for (int entry = 0; entry < 3; ++entry) EXPECT_TRUE(TickShown(entry));
    // Slots 3 and 4 are empty, 5 to 7 outside the list: one report each.
    EXPECT_EQ(log.Count(LogType::Error), 5);
    EXPECT_EQ(log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
