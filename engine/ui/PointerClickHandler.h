#pragma once

#include "engine/ui/PointerEventData.h"

namespace blush {

// Implemented by a component that wants to know when the pointer went down and up over the same
// object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace blush
