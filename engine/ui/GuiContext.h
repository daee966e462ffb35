#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/GuiEvent.h"

namespace blush {

class Engine;
class Texture2D;

// One thing that the immediate-mode GUI pass drew, for the window to draw the same. The rect
// is in GUI coordinates (pixels, origin top left).
struct GuiDrawCommand {
    enum class Kind { Box, Label, Button, RepeatButton };

    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    // The pointer is inside the rect.
    bool hover = false;
    // The control holds the pointer (pressed on it and not yet released).
    bool active = false;
    // A picture drawn over the whole rect (an image button), or none.
    Ref<Texture2D> image;
};

// The state of one engine's immediate-mode GUI: the frame's event, control ids (handed out in
// call order, so a control keeps its id while the calls keep their order), the control that
// the pointer went down on, and the record of what the pass drew. Reached through Gui.
class GuiContext {
public:
    // Starts a new pass when this is the first GUI call of a frame.
    void BeginIfNewFrame(Engine& engine);
    const GuiEvent& Event() const { return _event; }
    int NextControlId() { return ++_lastId; }
    int HotControl() const { return _hotControl; }
    void SetHotControl(int id) { _hotControl = id; }
    void Record(GuiDrawCommand command) { _building.push_back(std::move(command)); }

    // Completes the pass of this frame (the Layout phase calls it): what was recorded becomes
    // Drawn(), and a release frees the hot control.
    void EndPass(Engine& engine);
    // What the last completed pass drew, in call order; empty after a frame without GUI calls.
    const std::vector<GuiDrawCommand>& Drawn() const { return _drawn; }

private:
    std::int64_t _frame = -1;
    GuiEvent _event;
    Vector2 _lastPosition;
    bool _hasLastPosition = false;
    int _lastId = 0;
    int _hotControl = 0;
    std::vector<GuiDrawCommand> _building;
    std::vector<GuiDrawCommand> _drawn;
};

}  // namespace blush
