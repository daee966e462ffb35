#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRaycastResult.h"

namespace blush {

class UiRuntime;

// Turns the pointer into UI events, once per frame in the Input phase (frame step 2). The
// element under the pointer is the top raycast-target graphic (see UiRuntime::RaycastAll);
// each event goes to the first object from that graphic up its ancestors that handles it:
//  - PointerEnter / PointerExit: to each object entered or left, as the hovered element
//    changes;
//  - PointerDown when the pointer goes down; the handling object (or, without one, the first
//    click handler) becomes the pressed object;
//  - BeginDrag once the held pointer has moved more than dragThreshold pixels from where it
//    went down, then Drag whenever it moves, then EndDrag on release, to the first object
//    with a drag handler; a drag taken by another object than the pressed one cancels the
//    click (the pressed object gets PointerUp at once);
//  - PointerUp to the pressed object on release, then PointerClick if the release is over
//    the same object that took the press.
// Only the first enabled event system dispatches; a scene without one gets no UI events.
class EventSystem final : public Component {
public:
    // Pixels.
    int dragThreshold = 10;

    // The event system that dispatches in the current engine; none when there is none.
    static EventSystem* Current();

    // Whether the pointer was over a raycast-target UI element at this frame's dispatch.
    bool IsPointerOverGameObject() const { return _pointerOverUi; }
    // The UI elements under a screen point (pixels, origin bottom left), top first.
    std::vector<UiRaycastResult> RaycastAll(const Vector2& screenPoint) const;
    // The primary pointer as of the last dispatch.
    const PointerEventData& Pointer() const { return _pointer; }

    // One dispatch from the engine's input state (the Input phase runs it).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    ~EventSystem() override;
    // "dragThreshold".
    void Reflect(Fields& fields) override;

private:
    void Press(GameObject* hit);
    void Drag();
    void Release(GameObject* hit);
    void UpdateHover(GameObject* hit);
    void Reset();

    PointerEventData _pointer;
    std::vector<Ref<GameObject>> _hovered;
    std::vector<UiRaycastResult> _hits;
    bool _hasPosition = false;
    bool _pointerOverUi = false;
    UiRuntime* _runtime = nullptr;
};

}  // namespace blush
