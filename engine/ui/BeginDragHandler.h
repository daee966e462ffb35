#pragma once

#include "engine/ui/PointerEventData.h"

namespace blush {

// Implemented by a component that wants to know when a press over the object has moved more than
// the drag threshold.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace blush
