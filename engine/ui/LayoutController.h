#pragma once

namespace blush {

// Implemented by a component that sets sizes and positions during the layout rebuild (layout
// groups set their children, size fitters their own rect). Horizontal runs top-down over the
// whole tree before vertical, so heights can depend on widths (wrapped text).
class LayoutController {
public:
    virtual ~LayoutController() = default;

    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Whether it sizes its own rect (a fitter) rather than its children's; on one object, self
    // controllers run first so that a group places its children in its final rect.
    virtual bool ControlsOwnRect() const { return false; }
};

}  // namespace blush
