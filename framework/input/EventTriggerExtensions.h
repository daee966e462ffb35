#pragma once

#include <functional>

#include "engine/ui/EventTrigger.h"

namespace blush {

// Adding and removing listeners of an event trigger by event type. Listeners are named by the
// id AddListener returns.
class EventTriggerExtensions {
public:
    using Listener = std::function<void(PointerEventData&)>;
    using ListenerId = EngineEvent<PointerEventData&>::ListenerId;

    // Adds to the first entry for `type`, or to a new entry appended for it.
    static ListenerId AddListener(EventTrigger& trigger, EventTriggerType type, Listener listener);
    // Removes from the first entry for `type`, if there is one.
    static void RemoveListener(EventTrigger& trigger, EventTriggerType type, ListenerId listener);
    // Removes every run-time listener of the first entry for `type`, if there is one.
    static void RemoveAllListeners(EventTrigger& trigger, EventTriggerType type);

private:
    static EventTrigger::Entry* FirstEntry(EventTrigger& trigger, EventTriggerType type);
};

}  // namespace blush
