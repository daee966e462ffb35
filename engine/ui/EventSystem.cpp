/*
 * Turns one polled pointer state per frame into enter, exit, press, drag and click calls on UI
 * objects. Process raycasts once and hands the top hit to the steps, which run in a fixed order:
 * press, hover, drag, release. They communicate through the shared pointer data, where Press
 * records the pressed object and drag target that Drag and Release later use. Those are held as
 * references and read again after handlers run, because a handler may change them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerEnterHandler.h"
#include "engine/ui/PointerExitHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

constexpr double kMultiClickSeconds = 0.3;

// Implementing any one of the three drag interfaces is enough, so an object that only handles the
// end of a drag still takes it from its ancestors.
GameObject* DragTarget(GameObject* start) {
    for (GameObject* object = start; object; object = object->Parent()) {
        if (UiEvents::CanHandle<DragHandler>(*object) ||
            UiEvents::CanHandle<BeginDragHandler>(*object) ||
            UiEvents::CanHandle<EndDragHandler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [object](const Ref<GameObject>& r) { return r.Get() == object; });
}

}  // namespace

EventSystem* EventSystem::Current() {
    return UiRuntime::Of(Engine::Current()).CurrentEventSystem();
}

std::vector<UiRaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    return UiRuntime::Of(Engine::Current()).RaycastAll(screenPoint);
}

void EventSystem::Process() {
    Engine& engine = Engine::Current();
    const Input& input = engine.InputState();
    const Vector2 position = input.PointerPosition();
    // The first dispatch, and the first after a reset, has no earlier position, so it reports no
    // movement instead of a jump from the origin.
    _pointer.delta = _hasPosition ? position - _pointer.position : Vector2::Zero;
    _pointer.position = position;
    _hasPosition = true;

    UiRuntime::Of(engine).RaycastAll(position, _hits);
    GameObject* hit = _hits.empty() ? nullptr : _hits.front().gameObject;
    _pointer.pointerCurrentRaycast = hit;
    _pointerOverUi = hit != nullptr;

    const bool up = input.GetMouseButtonUp(0);
    // Press comes before hover, so an object first touched by a press gets PointerDown before
    // PointerEnter.
    if (input.GetMouseButtonDown(0))
        Press(hit);
    UpdateHover(hit);
    // The release frame also runs Drag, so a move that arrives together with the release can still
    // begin a drag and deliver its last step before EndDrag.
    if (input.GetMouseButton(0) || up)
        Drag();
    if (up)
        Release(hit);
}

void EventSystem::Press(GameObject* hit) {
    _pointer.eligibleForClick = true;
    _pointer.dragging = false;
    // Movement up to the press is not part of a drag, so the press frame itself counts as still.
    _pointer.delta = Vector2::Zero;
    _pointer.pressPosition = _pointer.position;
    _pointer.pointerPressRaycast = hit;

    GameObject* pressed = UiEvents::ExecuteHierarchy<PointerDownHandler>(
        hit, _pointer, &PointerDownHandler::OnPointerDown, "OnPointerDown");
    // Without a PointerDown handler in the hierarchy, the nearest click handler is pressed, so an
    // object that handles only clicks can still be clicked.
    if (!pressed)
        pressed = UiEvents::GetEventHandler<PointerClickHandler>(hit);

    const double now = Engine::Current().Clock().UnscaledTime();
    const bool again = pressed && _pointer.pointerPress.Get() == pressed &&
                       now - _pointer.clickTime < kMultiClickSeconds;
    _pointer.clickCount = again ? _pointer.clickCount + 1 : 1;
    _pointer.pointerPress = pressed;
    _pointer.rawPointerPress = hit;
    _pointer.pointerDrag = DragTarget(hit);
}

void EventSystem::Drag() {
    GameObject* target = _pointer.pointerDrag.Get();
    if (!target)
        return;
    if (!_pointer.dragging) {
        const float moved = (_pointer.position - _pointer.pressPosition).Magnitude();
        // The distance is straight-line and must exceed the threshold: with 10, a move of (6, 8)
        // is exactly 10 and does not start a drag, while (7, 8) is about 10.6 and does.
        if (moved <= static_cast<float>(dragThreshold))
            return;
        _pointer.dragging = true;
        UiEvents::Execute<BeginDragHandler>(target, _pointer, &BeginDragHandler::OnBeginDrag,
                                            "OnBeginDrag");
        GameObject* pressed = _pointer.pointerPress.Get();
        // When the pressed object is itself the drag target it stays pressed and eligible, so it
        // can still be clicked on release.
        if (pressed && pressed != target) {
            UiEvents::Execute<PointerUpHandler>(pressed, _pointer, &PointerUpHandler::OnPointerUp,
                                                "OnPointerUp");
            _pointer.eligibleForClick = false;
            // Clearing the press keeps Release from sending a second PointerUp.
            _pointer.pointerPress = nullptr;
            _pointer.rawPointerPress = nullptr;
        }
    }
    // Read again because the begin and up handlers may have ended the drag target.
    target = _pointer.pointerDrag.Get();
    if (target && _pointer.IsPointerMoving()) {
        UiEvents::Execute<DragHandler>(target, _pointer, &DragHandler::OnDrag, "OnDrag");
    }
}

// Sends PointerUp, then the click, then EndDrag, and clears the press state last so that handlers
// can still read it.
void EventSystem::Release(GameObject* hit) {
    GameObject* pressed = _pointer.pointerPress.Get();
    if (pressed)
        UiEvents::Execute<PointerUpHandler>(pressed, _pointer, &PointerUpHandler::OnPointerUp,
                                            "OnPointerUp");
    pressed = _pointer.pointerPress.Get();
    GameObject* clickHandler = UiEvents::GetEventHandler<PointerClickHandler>(hit);
    // The pressed object must be the click handler found under the release point. If a child took
    // PointerDown but only its parent handles clicks, the two differ and no click is sent.
    if (pressed && pressed == clickHandler && _pointer.eligibleForClick) {
        _pointer.clickTime = Engine::Current().Clock().UnscaledTime();
        UiEvents::Execute<PointerClickHandler>(
            pressed, _pointer, &PointerClickHandler::OnPointerClick, "OnPointerClick");
    }
    GameObject* dragged = _pointer.pointerDrag.Get();
    if (dragged && _pointer.dragging) {
        UiEvents::Execute<EndDragHandler>(dragged, _pointer, &EndDragHandler::OnEndDrag,
                                          "OnEndDrag");
    }
    _pointer.eligibleForClick = false;
    _pointer.dragging = false;
    _pointer.pointerPress = nullptr;
    _pointer.rawPointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
}

void EventSystem::UpdateHover(GameObject* hit) {
    // A null hit can match a hovered object that no longer resolves. The list check then still
    // lets its remaining ancestors receive their exits.
    if (_pointer.pointerEnter.Get() == hit && (hit || _hovered.empty()))
        return;
    std::vector<Ref<GameObject>> chain;
    for (GameObject* object = hit; object; object = object->Parent())
        chain.emplace_back(object);
    const std::vector<Ref<GameObject>> previous = std::move(_hovered);
    // The new chain is stored before any handler runs, and the loops use local lists, so a handler
    // that resets this system does not disturb the iteration.
    _hovered = chain;
    for (const Ref<GameObject>& left : previous) {
        GameObject* object = left.Get();
        // Ancestors common to both chains get neither event: moving between two children of one
        // panel exits the first child and enters the second, while the panel stays hovered.
        if (object && !Contains(chain, object)) {
            UiEvents::Execute<PointerExitHandler>(
                object, _pointer, &PointerExitHandler::OnPointerExit, "OnPointerExit");
        }
    }
    _pointer.pointerEnter = hit;
    for (const Ref<GameObject>& entered : chain) {
        GameObject* object = entered.Get();
        if (object && !Contains(previous, object)) {
            UiEvents::Execute<PointerEnterHandler>(
                object, _pointer, &PointerEnterHandler::OnPointerEnter, "OnPointerEnter");
        }
    }
}

// Forgets the pointer state silently: no exit, up or end-drag events are sent for what was hovered
// or held.
void EventSystem::Reset() {
    _pointer = PointerEventData{};
    _hovered.clear();
    _hasPosition = false;
    _pointerOverUi = false;
}

void EventSystem::OnEnable() {
    _runtime = &UiRuntime::Of(Engine::Current());
    _runtime->AddEventSystem(this);
}

void EventSystem::OnDisable() {
    if (_runtime)
        _runtime->RemoveEventSystem(this);
    Reset();
}

EventSystem::~EventSystem() {
    if (_runtime)
        _runtime->RemoveEventSystem(this);
}

void EventSystem::Reflect(Fields& fields) {
    fields.Field("dragThreshold", dragThreshold);
}

}  // namespace blush
