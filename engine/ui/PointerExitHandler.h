#pragma once

#include "engine/ui/PointerEventData.h"

namespace blush {

// Implemented by a component that wants to know when the pointer leaves the object and its
// children.
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace blush
