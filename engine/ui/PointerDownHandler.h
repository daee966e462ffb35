#pragma once

#include "engine/ui/PointerEventData.h"

namespace blush {

// Implemented by a component that wants to know when the pointer goes down over the object (or a
// child without its own handler).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace blush
