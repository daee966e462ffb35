/*
 * Treats a trigger's entry list as a lookup by event type, with FirstEntry as the shared search.
 * When several entries have the same type only the first is used, for adding and removing alike,
 * so an id is found again only while its entry stays first.
 */
#include "framework/input/EventTriggerExtensions.h"

namespace blush {

EventTrigger::Entry* EventTriggerExtensions::FirstEntry(EventTrigger& trigger, EventTriggerType type) {
    for (EventTrigger::Entry& entry : trigger.Triggers()) {
        if (entry.eventID == type) return &entry;
    }
    return nullptr;
}

EventTriggerExtensions::ListenerId EventTriggerExtensions::AddListener(EventTrigger& trigger, EventTriggerType type,
                                                                       Listener listener) {
    EventTrigger::Entry* entry = FirstEntry(trigger, type);
    if (!entry) {
        trigger.Triggers().emplace_back();
        entry = &trigger.Triggers().back();
        entry->eventID = type;
    }
    return entry->callback.AddListener(std::move(listener));
}

void EventTriggerExtensions::RemoveListener(EventTrigger& trigger, EventTriggerType type, ListenerId listener) {
    if (EventTrigger::Entry* entry = FirstEntry(trigger, type)) entry->callback.RemoveListener(listener);
}

void EventTriggerExtensions::RemoveAllListeners(EventTrigger& trigger, EventTriggerType type) {
    // Empties the entry but leaves it in the list, so the next AddListener for this type reuses
    // it.
    if (EventTrigger::Entry* entry = FirstEntry(trigger, type)) entry->callback.RemoveAllListeners();
}

}  // namespace blush
