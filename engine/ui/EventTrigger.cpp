/*
 * Keeps a list of typed callbacks and invokes, in list order, those that match a pointer event.
 * Several entries may share a type, and all of them run.
 */
#include "engine/ui/EventTrigger.h"

namespace blush {

EngineEvent<PointerEventData&>& EventTrigger::On(EventTriggerType type) {
    for (Entry& entry : _triggers) {
        if (entry.eventID == type)
            return entry.callback;
    }
    _triggers.emplace_back();
    _triggers.back().eventID = type;
    return _triggers.back().callback;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& eventData) {
    // Index loop: a listener may add entries.
    for (std::size_t i = 0; i < _triggers.size(); ++i) {
        if (_triggers[i].eventID != type)
            continue;
        // Invokes a copy, since an added entry can reallocate the vector and move the original
        // mid-call.
        EngineEvent<PointerEventData&> callback = _triggers[i].callback;
        callback.Invoke(eventData);
    }
}

void EventTrigger::Reflect(Fields& fields) {
    fields.Field("triggers", _triggers);
}

}  // namespace blush
