#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneLookup.h"

namespace blush {

class Ftue;

// A scene object the player must press or drag for a tutorial step: a press ("MouseDown") or
// every frame of a drag ("MouseDrag") raises the hub's Ftue event with `_ftueNumber`; with
// `_closeIt` the object hides itself once it has done the step that was current.
class FtueTrigger final : public Component {
public:
    void MouseDown();
    void MouseDrag();

    // "_ftueNumber", "_closeIt", "_isDrag", "_isMouseDown"; methods "MouseDown", "MouseDrag".
    void Reflect(Fields& fields) override;

private:
    void Report();

    int _ftueNumber = 0;
    bool _closeIt = false;
    bool _isDrag = true;
    bool _isMouseDown = true;
    SceneLookup<Ftue> _ftue{true};
};

}  // namespace blush
