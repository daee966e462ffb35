#pragma once

#include "engine/ui/PointerEventData.h"

namespace blush {

// Implemented by a component that wants to know when the pointer moves over the object or one of
// its children.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace blush
