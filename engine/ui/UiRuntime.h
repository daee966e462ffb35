#pragma once

#include <optional>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/UiRaycastResult.h"

namespace blush {

class Canvas;
class Component;
class Engine;
class EventSystem;
class GameObject;
class Graphic;
class LayoutController;
class RectMask2D;
class RectTransform;

// The UI service of one engine: the live canvases, graphics, rect transforms, masks, layout
// controllers and event systems (each registered while enabled on an active object), the
// pointer dispatch of the Input phase and the layout rebuild of the Layout phase. Made on
// first use through Of(engine), which attaches the two phase handlers.
class UiRuntime {
public:
    UiRuntime() = default;
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    static UiRuntime& Of(Engine& engine);
    Engine& GetEngine() const { return *_engine; }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddGraphic(Graphic* graphic);
    void RemoveGraphic(Graphic* graphic);
    void AddRect(RectTransform* rect);
    void RemoveRect(RectTransform* rect);
    void AddLayoutController(Component* component, LayoutController* controller);
    void RemoveLayoutController(Component* component);
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    void AddMask(RectMask2D* mask);
    void RemoveMask(RectMask2D* mask);

    // Bumped when a canvas is enabled or disabled, so graphics look for their canvas again.
    int CanvasEpoch() const { return _canvasEpoch; }
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    // The raycast-target graphics whose rect contains the screen point (pixels, origin bottom
    // left), top first: by canvas sorting order, then hierarchy order (later siblings and
    // children above). Graphics under a canvas group that does not block ray casts, under a
    // disabled canvas or outside any canvas, and graphics whose clip rect (ClipRectOf) leaves
    // the point out, are skipped.
    void RaycastAll(const Vector2& screenPoint, std::vector<UiRaycastResult>& results);
    std::vector<UiRaycastResult> RaycastAll(const Vector2& screenPoint);
    // Every live graphic in drawing order, bottom first.
    std::vector<Graphic*> GraphicsInDrawOrder();
    // Where a graphic may show and be hit, in screen pixels (origin bottom left): the
    // intersection of the screen rects of the enabled masks on its object's ancestors (empty
    // when they do not overlap); none when no mask clips it. Walks the parent chain once and
    // allocates nothing; returns at once while no mask is enabled.
    std::optional<Rect> ClipRectOf(const Graphic& graphic) const;

    // The first enabled event system; none when there is none.
    EventSystem* CurrentEventSystem() const;

    // The Input phase: root canvases follow the screen, then the current event system
    // dispatches the frame's pointer events.
    void ProcessInput();
    // The Layout phase: root canvases follow the screen, layout controllers size and place
    // their rects (horizontal over the whole tree, then vertical), rects write their
    // transforms, and the immediate-mode GUI pass's record is completed.
    void RebuildLayout();
    // Places the root canvases for the current screen size.
    void SyncCanvases();

    GuiContext& Gui() { return _gui; }

private:
    struct Controller {
        Component* component;
        LayoutController* controller;
    };

    void Attach(Engine& engine);

    Engine* _engine = nullptr;
    Subscription _inputPhase;
    Subscription _layoutPhase;
    std::vector<Canvas*> _canvases;
    std::vector<Graphic*> _graphics;
    std::vector<RectTransform*> _rects;
    std::vector<Controller> _controllers;
    std::vector<EventSystem*> _eventSystems;
    std::vector<RectMask2D*> _masks;
    int _canvasEpoch = 0;
    GuiContext _gui;
};

}  // namespace blush
