#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace blush {

enum class PointerButton { Left, Right, Middle };

// What the event system knows about the pointer when it sends an event: positions in screen
// pixels (origin bottom left) and the objects that the press, the drag and the hover went to.
// One record lives in the event system for the primary pointer and is passed to every handler.
struct PointerEventData {
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    // Where the current or last press went down.
    Vector2 pressPosition;
    PointerButton button = PointerButton::Left;

    // The top object under the pointer this frame (none when the pointer is over no UI).
    Ref<GameObject> pointerCurrentRaycast;
    // The top object under the pointer when it went down.
    Ref<GameObject> pointerPressRaycast;
    // The object that handled the press (the receiver of PointerUp and PointerClick).
    Ref<GameObject> pointerPress;
    // The object that was hit by the press, whether it handled it or not.
    Ref<GameObject> rawPointerPress;
    // The object that receives BeginDrag, Drag and EndDrag for the current press.
    Ref<GameObject> pointerDrag;
    // The deepest object the pointer is over, as last told by PointerEnter.
    Ref<GameObject> pointerEnter;

    bool dragging = false;
    // Still a click if released over pointerPress (false once a drag took the press over).
    bool eligibleForClick = false;
    // Clicks in a row within 0.3 s of each other.
    int clickCount = 0;
    // Real time of the last click, in seconds.
    double clickTime = -1.0;
    // Set by a handler that consumed the event; reset before each event.
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
};

}  // namespace blush
