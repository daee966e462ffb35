/*
 * Checks the helpers that add and remove EventTrigger listeners by event type. AddListener puts a
 * listener into the existing entry of its type, or makes an entry if there is none, and returns a
 * value that RemoveListener needs later. The trigger's handlers are called directly, and the heard
 * list keeps the order of the calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/input/EventTriggerExtensions.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

TEST(EventTriggerExtensions, AddsToTheFirstEntryOfATypeAndRemovesFromIt) {
    Engine engine(test::QuietOptions());
    auto* trigger = GameObject::Create("Trigger")->AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    const auto first = EventTriggerExtensions::AddListener(*trigger,
                                                           EventTriggerType::PointerDown,
                                                           [&](PointerEventData&) { heard.push_back("first"); });
    // The result is not kept, so this listener goes later through RemoveAllListeners.
    EventTriggerExtensions::AddListener(*trigger, EventTriggerType::PointerDown,
                                        [&](PointerEventData&) { heard.push_back("second"); });
    EventTriggerExtensions::AddListener(*trigger, EventTriggerType::Drag,
                                        [&](PointerEventData&) { heard.push_back("drag"); });
    ASSERT_EQ(trigger->Triggers().size(), 2u);  // one entry holds both PointerDown listeners

    PointerEventData data;
    trigger->OnPointerDown(data);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EventTriggerExtensions::RemoveListener(*trigger, EventTriggerType::PointerDown, first);
    trigger->OnPointerDown(data);
    EXPECT_EQ(heard.back(), "second");
    // Two calls from the first press and one from the second, as only "second" was still
    // listening.
    EXPECT_EQ(heard.size(), 3u);
    EventTriggerExtensions::RemoveAllListeners(*trigger, EventTriggerType::PointerDown);
    EventTriggerExtensions::RemoveAllListeners(*trigger, EventTriggerType::PointerUp);  // no entry: nothing
    trigger->OnPointerDown(data);
    trigger->OnDrag(data);
    // The last press adds nothing, while the Drag entry, which was not cleared, still answers.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second", "drag"}));
}

}  // namespace
}  // namespace blush
