#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/BeginDragHandler.h"

namespace blush {

class ToggleController;

// The knob of a switch: a drag that begins on it starts the switch of its parent. It needs a
// raycast target (an image) on its object to catch the pointer.
class ToggleButton final : public Component, public BeginDragHandler {
public:
    // The parent's ToggleController, found when created; a warning when the parent has none.
    Ref<ToggleController> toggle;

    void Awake() override;
    // Starts the slide (a drag during a slide changes nothing).
    void OnBeginDrag(PointerEventData& eventData) override;
};

}  // namespace blush
