#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Reflection.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerEnterHandler.h"
#include "engine/ui/PointerExitHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace blush {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

template <>
struct EnumNames<EventTriggerType> {
    static constexpr EnumName kNames[] = {
        {0, "PointerEnter"}, {1, "PointerExit"}, {2, "PointerDown"}, {3, "PointerUp"},
        {4, "PointerClick"}, {5, "BeginDrag"},   {6, "Drag"},        {7, "EndDrag"}};
};

// Runs the events listed in its entries when the event system sends the matching pointer
// event to its object. It handles every kind of pointer event, listed or not, so none of them
// reaches a parent past it. Entries come from data ({"eventID": "PointerDown", "callback":
// {"calls": [...]}}) or code.
class EventTrigger final : public Component,
                           public PointerEnterHandler,
                           public PointerExitHandler,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        EngineEvent<PointerEventData&> callback;

        void Reflect(Fields& fields) {
            fields.Field("eventID", eventID);
            fields.Field("callback", callback);
        }
    };

    std::vector<Entry>& Triggers() { return _triggers; }
    // The callback of the first entry for `type`, added when there is none. Valid until the
    // entries change.
    EngineEvent<PointerEventData&>& On(EventTriggerType type);

    void OnPointerEnter(PointerEventData& eventData) override {
        Run(EventTriggerType::PointerEnter, eventData);
    }
    void OnPointerExit(PointerEventData& eventData) override {
        Run(EventTriggerType::PointerExit, eventData);
    }
    void OnPointerDown(PointerEventData& eventData) override {
        Run(EventTriggerType::PointerDown, eventData);
    }
    void OnPointerUp(PointerEventData& eventData) override {
        Run(EventTriggerType::PointerUp, eventData);
    }
    void OnPointerClick(PointerEventData& eventData) override {
        Run(EventTriggerType::PointerClick, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override {
        Run(EventTriggerType::BeginDrag, eventData);
    }
    void OnDrag(PointerEventData& eventData) override { Run(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override {
        Run(EventTriggerType::EndDrag, eventData);
    }

    // "triggers".
    void Reflect(Fields& fields) override;

private:
    void Run(EventTriggerType type, PointerEventData& eventData);

    std::vector<Entry> _triggers;
};

}  // namespace blush
