#pragma once

#include "engine/math/Vector2.h"

namespace blush {

enum class GuiEventType { Repaint, MouseDown, MouseUp, MouseDrag };

// The event of the current immediate-mode GUI pass. The engine runs one pass per frame, so
// the event describes the frame's pointer: down, up, held and moved (drag), or nothing new
// (repaint). Positions use GUI coordinates: pixels, origin at the TOP left of the screen.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    Vector2 mousePosition;
    // Movement since the previous frame, y down.
    Vector2 delta;
    int button = 0;
    // Whether the primary pointer is held during this frame.
    bool held = false;

    // The event of the current engine's GUI pass for this frame.
    static const GuiEvent& Current();
};

}  // namespace blush
