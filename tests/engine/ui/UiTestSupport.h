#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Recorder.h"

namespace blush::test {

// Handles every pointer event by writing "label.Event" lines.
class PointerLog : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    PointerLog(HookLog& log, std::string label) : _log(log), _label(std::move(label)) {}

    void OnPointerDown(PointerEventData&) override { Record("Down"); }
    void OnPointerUp(PointerEventData&) override { Record("Up"); }
    void OnPointerClick(PointerEventData&) override { Record("Click"); }
    void OnBeginDrag(PointerEventData&) override { Record("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Record("Drag"); }
    void OnEndDrag(PointerEventData&) override { Record("EndDrag"); }

private:
    void Record(const char* event) { _log.push_back(_label + "." + event); }

    HookLog& _log;
    std::string _label;
};

// An engine with a screen-space overlay canvas over the default 720x1280 screen and an event
// system, plus helpers that build boxes and drive the pointer one frame at a time.
class UiScene {
public:
    UiScene() : engine(QuietOptions()) {
        canvasRect = &RectTransform::Create("Canvas");
        canvas = canvasRect->gameObject().AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A child rect whose lower-left corner sits `rect.x, rect.y` above the lower-left corner of
    // its parent (the canvas by default), `rect.width` x `rect.height` in size.
    RectTransform& Box(const std::string& name, const Rect& rect, RectTransform* parent = nullptr) {
        RectTransform& box = RectTransform::Create(name, parent ? *parent : *canvasRect);
        box.SetAnchors(Vector2::Zero, Vector2::Zero);
        box.SetPivot(Vector2::Zero);
        box.SetSizeDelta(rect.Size());
        box.SetAnchoredPosition(rect.Position());
        return box;
    }
    Image& ImageBox(const std::string& name, const Rect& rect, RectTransform* parent = nullptr) {
        return *Box(name, rect, parent).gameObject().AddComponent<Image>();
    }

    // One frame with the pointer at `position`, held or not.
    void Frame(const Vector2& position, bool pressed) {
        engine.InputState().SetPointerPosition(position);
        engine.InputState().SetPointerPressed(pressed);
        engine.Step();
    }
    void Tap(const Vector2& position) {
        Frame(position, true);
        Frame(position, false);
    }

    Engine engine;
    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace blush::test
