/*
 * Turns the engine's pointer input into one event per frame and collects the draw commands of that
 * frame's controls. The first GUI call of a frame resets ids and builds the event; EndPass then
 * publishes the commands and settles the hot control.
 */
#include "engine/ui/GuiContext.h"

#include "engine/core/Engine.h"

namespace blush {

void GuiContext::BeginIfNewFrame(Engine& engine) {
    const std::int64_t frame = engine.Clock().FrameCount();
    if (frame == _frame)
        return;
    _frame = frame;
    _lastId = 0;
    _building.clear();

    const Input& input = engine.InputState();
    const float height = static_cast<float>(engine.ScreenInfo().Height());
    const Vector2 screen = input.PointerPosition();
    const Vector2 position{screen.x, height - screen.y};
    // The first pass has no earlier position, so its movement is zero rather than a jump from the
    // origin.
    _event.delta = _hasLastPosition ? position - _lastPosition : Vector2::Zero;
    _event.mousePosition = position;
    _event.held = input.GetMouseButton(0);
    _lastPosition = position;
    _hasLastPosition = true;
    if (input.GetMouseButtonDown(0)) {
        _event.type = GuiEventType::MouseDown;
    } else if (input.GetMouseButtonUp(0)) {
        _event.type = GuiEventType::MouseUp;
    } else if (_event.held && _event.delta.SqrMagnitude() > 0.0f) {
        _event.type = GuiEventType::MouseDrag;
    } else {
        _event.type = GuiEventType::Repaint;
    }
    // Drops a press whose release fell in a frame without GUI calls. On MouseUp it is kept, since
    // the controls have yet to test it.
    if (!_event.held && _event.type != GuiEventType::MouseUp)
        _hotControl = 0;
}

void GuiContext::EndPass(Engine& engine) {
    const bool ranThisFrame = _frame == engine.Clock().FrameCount();
    _drawn.swap(_building);
    _building.clear();
    if (!ranThisFrame) {
        _drawn.clear();
        return;
    }
    if (_event.type == GuiEventType::MouseUp)
        _hotControl = 0;
}

}  // namespace blush
