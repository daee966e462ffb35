#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GuiContext.h"

namespace blush {

class Texture2D;

// Immediate-mode controls for Component::OnGUI, which the engine calls once per frame in its
// GUI pass. Rects are in GUI coordinates: pixels, origin at the TOP left of the screen (y
// grows downwards). A control reacts only to a press that began on it; each call also
// records what it draws (see Drawn), which the window draws after the pass.
class Gui {
public:
    Gui() = delete;

    // True in the frame the pointer is released inside the rect after going down on it.
    static bool Button(const Rect& rect, std::string_view label);
    // True in every frame, the press frame included, while the pointer that went down on it
    // is held inside the rect.
    static bool RepeatButton(const Rect& rect, std::string_view label);
    // The same, showing `image` stretched over the rect (a blank button when it is none).
    static bool RepeatButton(const Rect& rect, Texture2D* image);
    static void Label(const Rect& rect, std::string_view text);
    static void Box(const Rect& rect, std::string_view text);

    // What the last completed GUI pass drew, in call order.
    static const std::vector<GuiDrawCommand>& Drawn();

    // Between GUI coordinates and screen coordinates (origin bottom left) on the current
    // engine's screen.
    static Vector2 ScreenToGuiPoint(const Vector2& screenPoint);
    static Rect GuiToScreenRect(const Rect& guiRect);
};

}  // namespace blush
